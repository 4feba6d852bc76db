-- What the Ardour scripts share: the effect's parameters, PASS and FAIL lines
-- with their count, a clock, and the effect's own state as a saved session
-- holds it. Loaded with dofile from the path in CORVALENTA_ARDOUR_COMMON.
local common = {}

-- Every parameter by the host's name and the effect's id, with the top of its
-- plain range: the host's normalised value is plain / top (all start at 0).
common.parameters = {
    { name = "String Age", id = "stringAge", top = 1 },
    { name = "Instrument", id = "instrument", top = 1 },
    { name = "Spark", id = "presenceAmount", top = 1 },
    { name = "Bite", id = "attackRestore", top = 1 },
    { name = "Shimmer", id = "harmonicExcite", top = 1 },
    { name = "Bloom", id = "sustainShape", top = 1 },
    { name = "Wet/Dry Mix", id = "wetDryMix", top = 100 },
    { name = "Monitor Mode", id = "monitorMode", top = 1 },
    { name = "A/B Compare", id = "abCompare", top = 1 },
    { name = "Bypass", id = "bypass", top = 1 },
}

common.trimNames = { "presenceOffset", "attackOffset", "harmonicOffset", "sustainOffset" }

common.passed, common.failed = 0, 0

function common.check(ok, what, problems)
    print((ok and "PASS " or "FAIL ") .. what)
    for _, problem in ipairs(problems or {}) do print("    " .. problem) end
    if ok then common.passed = common.passed + 1 else common.failed = common.failed + 1 end
end

function common.seconds()
    return ARDOUR.LuaAPI.monotonic_time() / 1e6
end

local function fromBase64(text)
    local digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
    local bytes, bits, bitCount = {}, 0, 0
    for digit in text:gmatch("[%w+/]") do
        bits = (bits << 6) | (digits:find(digit, 1, true) - 1)
        bitCount = bitCount + 6
        if bitCount >= 8 then
            bitCount = bitCount - 8
            bytes[#bytes + 1] = string.char(bits >> bitCount)
            bits = bits & ((1 << bitCount) - 1)
        end
    end
    return table.concat(bytes)
end

-- What the effect holds, as the text of its parameters' plain values and of
-- its state's root attributes, by name: the VST3 state in the session saved
-- in sessionDir as the given snapshot.
function common.effectState(session, sessionDir, snapshot)
    assert(session:save_state(snapshot, false, false, false, false, false) == 0, "Ardour could not save the session")
    local project = ARDOUR.LuaAPI.file_get_contents(sessionDir .. "/" .. snapshot .. ".ardour")
    local chunk = assert(project:match('<Processor [^>]*type="vst3".-<chunk>([^<]*)</chunk>'), "no VST3 state in the session")
    local blob = fromBase64(chunk)
    local start = assert(blob:find("VC2!", 1, true), "no JUCE state in the VST3 state")
    local xml = blob:sub(start + 8, start + 7 + string.unpack("<I4", blob, start + 4))
    local held = {}
    for name, value in assert(xml:match("<PARAMETERS ([^>]*)>"), "no PARAMETERS element"):gmatch('(%w+)="([^"]*)"') do
        held[name] = value
    end
    for id, value in xml:gmatch('<PARAM id="([^"]+)" value="([^"]*)"') do
        held[id] = value
    end
    return held
end

return common
