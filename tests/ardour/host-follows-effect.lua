-- The effect on a stereo track of a real host, Ardour, with the transport
-- rolling. String Age and A/B Compare move other parameters from inside the
-- effect; the host hears of those moves only from the effect's own reports,
-- and without them it would show, and save in the project, stale values.
-- After each step the host's view of every parameter must therefore come to
-- match what the effect itself holds, read from the state the effect hands
-- Ardour when the session is saved. The host also hands those reports back
-- to the effect, which must tell them from the user's own moves: a value set
-- long after the effect told it, or one the user set before, is a hand move.
--
-- Prints a PASS or FAIL line per check and a closing count; any failure ends
-- the script with an error, which makes ardour7-lua exit non-zero. Needs
-- CORVALENTA_SESSION_DIR (a directory to create, for the session),
-- CORVALENTA_ARDOUR_COMMON (common.lua beside this script) and an
-- Ardour whose VST3 cache lists the effect (see run-in-ardour.sh).
io.stdout:setvbuf("line") -- keeps what was printed if Ardour crashes

local common = dofile(assert(os.getenv("CORVALENTA_ARDOUR_COMMON"), "CORVALENTA_ARDOUR_COMMON is not set"))
local parameters, check, seconds = common.parameters, common.check, common.seconds
local parameterNamed, parameterWithId = {}, {}
for _, parameter in ipairs(parameters) do
    parameterNamed[parameter.name] = parameter
    parameterWithId[parameter.id] = parameter
end

-- On their way between the effect and the host the values pass through 32-bit
-- floats, which round them by about 1e-7. The values that the steps below set
-- lie 0.05 or more apart, so a stale value is far outside this.
local tolerance = 0.002

-- The host hands the effect's reports back to it, and may do so late; the
-- effect must then hold its ground. This many blocks lets that round trip
-- happen several times before the final look.
local settlingBlocks = 25
local deadlineSeconds = 20

-- String Age dragged from 0.5 to 0.9 as a user drags the host's control, a
-- step a block: reports of the amounts at one step come back to the effect
-- only after the next, by when String Age has moved on.
local stringAgeDrag = {}
for twentieths = 11, 18 do
    stringAgeDrag[#stringAgeDrag + 1] = { "String Age", twentieths / 20 }
end

-- String Age automated, a small step up a block from 0.6, while the user
-- moves Spark to 0.4, to 0.45 and back to 0.4, about 0.2 s apart. Each move
-- lands in the block of a String Age step, as a hand move among automation
-- does, so the effect's report for that block may carry the user's own value:
-- moving back to it later is still the user's move, no hand-back. The macro
-- alone keeps Spark clear of both values: it lifts it by 0.01 between moves.
local automationStep, blocksApart = 0.001, 10
local automated, automatedStringAge = {}, 0.6
local function automate(blocks)
    for _ = 1, blocks do
        automatedStringAge = automatedStringAge + automationStep
        automated[#automated + 1] = { "String Age", automatedStringAge }
    end
end
for _, spark in ipairs({ 0.4, 0.45, 0.4 }) do
    automate(blocksApart)
    automated[#automated + 1] = { "Spark", spark, sameBlock = true }
end
local stringAgeAtLastMove = automatedStringAge
automate(blocksApart)

-- Each change goes to the effect with a block of its own, or with the block
-- of the change before it where it says sameBlock; where it names idle
-- seconds, the host first idles that long, rolling.
local steps = {
    {
        name = "String Age dragged to 0.9",
        set = stringAgeDrag,
        effectHolds = { stringAge = 0.9, presenceAmount = 0.9, attackRestore = 0.9, harmonicExcite = 0.9, sustainShape = 0.9 },
        -- The amounts followed the macro, which is no hand edit: had the
        -- effect taken its own late reports for one, a trim would show.
        trimsAtZero = true,
    },
    {
        -- Setting A now differs from setting B (still the defaults) in all
        -- seven parameters that a flip swaps.
        name = "setting A edited",
        set = { { "Bite", 0.2 }, { "Wet/Dry Mix", 0.3 }, { "Instrument", 1 } },
        effectHolds = { attackRestore = 0.2, wetDryMix = 30, instrument = 1 },
    },
    {
        name = "A/B flipped to B",
        set = { { "A/B Compare", 1 } },
        effectHolds = { abCompare = 1, stringAge = 0.5, instrument = 0, presenceAmount = 0.5, attackRestore = 0.5,
                        harmonicExcite = 0.5, sustainShape = 0.5, wetDryMix = 100 },
    },
    {
        -- Setting B's trims are all 0. Spark was told as 1.0 over 2 s before:
        -- the host is long done handing that back, so typing it is a hand move.
        name = "Spark set to 1.0 well after String Age had it there",
        set = { { "String Age", 1 }, { "String Age", 0.6 }, { "Spark", 1, idleSeconds = 2.5 } },
        effectHolds = { stringAge = 0.6, presenceAmount = 1, presenceOffset = 0.4 },
    },
    {
        name = "Spark moved back to 0.4 while String Age is automated",
        set = automated,
        effectHolds = { stringAge = automatedStringAge, presenceAmount = 0.4 + automatedStringAge - stringAgeAtLastMove,
                        presenceOffset = 0.4 - stringAgeAtLastMove },
    },
}

local sessionDir = assert(os.getenv("CORVALENTA_SESSION_DIR"), "CORVALENTA_SESSION_DIR is not set")

-- What the effect holds: its parameters' plain values and its state's root
-- attributes, by name, from the VST3 state in a freshly saved session.
local function effectState(session)
    local held = {}
    for name, value in pairs(common.effectState(session, sessionDir, "check")) do held[name] = tonumber(value) end
    return held
end

local function hostValue(insert, parameter)
    return (ARDOUR.LuaAPI.get_plugin_insert_param(insert, parameter.index, true))
end

local function disagreements(session, insert)
    local held = effectState(session)
    local problems = {}
    for _, parameter in ipairs(parameters) do
        local shown, plain = hostValue(insert, parameter), held[parameter.id]
        if not plain then
            problems[#problems + 1] = "the effect's state has no " .. parameter.id
        elseif math.abs(shown - plain / parameter.top) > tolerance then
            problems[#problems + 1] = string.format("%s: the host shows %.4f, the effect holds %.4f",
                parameter.name, shown, plain / parameter.top)
        end
    end
    return problems, held
end

-- Polled once a block: the effect's reports go out within a block or two, but
-- a loaded machine may take much longer to get there.
local function awaitAgreement(session, insert)
    local deadline = seconds() + deadlineSeconds
    while #disagreements(session, insert) > 0 and seconds() < deadline do
        ARDOUR.LuaAPI.wait_for_process_callback(1, 1000)
    end
    ARDOUR.LuaAPI.wait_for_process_callback(settlingBlocks, deadlineSeconds * 1000)
    return disagreements(session, insert)
end

local function run(session)
    local plugin = ARDOUR.LuaAPI.new_plugin(session, "Corvalenta", ARDOUR.PluginType.VST3, "")
    if plugin:isnil() then
        local known = {}
        for info in ARDOUR.LuaAPI.list_plugins():iter() do
            if info.type == ARDOUR.PluginType.VST3 then known[#known + 1] = info.name end
        end
        error("Ardour does not know the effect; VST3 plug-ins it knows: " .. (#known > 0 and table.concat(known, ", ") or "none"), 0)
    end
    local track = session:new_audio_track(2, 2, nil, 1, "Strings", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
    track:add_processor_by_index(plugin, 0, nil, true)
    local insert = plugin:to_insert()

    local byName, effect = {}, insert:plugin(0)
    for index = 0, effect:parameter_count() - 1 do
        local parameterId = effect:nth_parameter(index, true)
        byName[effect:parameter_label(parameterId)] = index
    end
    for _, parameter in ipairs(parameters) do
        parameter.index = assert(byName[parameter.name], "the host lists no parameter " .. parameter.name)
    end

    -- Rolling, the host hands its changes to the effect with each block, as in playback.
    session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
    local deadline = seconds() + deadlineSeconds
    while not session:transport_rolling() and seconds() < deadline do
        ARDOUR.LuaAPI.wait_for_process_callback(1, 1000)
    end
    assert(session:transport_rolling(), "the transport did not start")

    for _, step in ipairs(steps) do
        for index, change in ipairs(step.set) do
            local name, value = change[1], change[2]
            if change.idleSeconds then ARDOUR.LuaAPI.usleep(math.floor(change.idleSeconds * 1e6)) end
            assert(ARDOUR.LuaAPI.set_plugin_insert_param(insert, parameterNamed[name].index, value), "the host could not set " .. name)
            local following = step.set[index + 1]
            if not (following and following.sameBlock) then ARDOUR.LuaAPI.wait_for_process_callback(1, 1000) end
        end

        local problems, held = awaitAgreement(session, insert)
        check(#problems == 0, step.name .. ": the host shows what the effect holds", problems)

        local wrong = {}
        for id, expected in pairs(step.effectHolds) do
            local top = parameterWithId[id] and parameterWithId[id].top or 1 -- a trim counts in String Age's units
            if not held[id] or math.abs(held[id] - expected) / top > tolerance then
                wrong[#wrong + 1] = string.format("%s is %s, not %g", id, tostring(held[id]), expected)
            end
        end
        check(#wrong == 0, step.name .. ": the effect holds the setting", wrong)

        if step.trimsAtZero then
            local trimmed = {}
            for _, name in ipairs(common.trimNames) do
                if held[name] ~= 0 then trimmed[#trimmed + 1] = string.format("%s is %s", name, tostring(held[name])) end
            end
            check(#trimmed == 0, step.name .. ": every trim is still exactly 0", trimmed)
        end
    end
end

AudioEngine:set_backend("None (Dummy)", "", "")
local session = assert(create_session(sessionDir, "corvalenta", 48000), "Ardour could not create a session in " .. sessionDir)
local ok, problem = pcall(run, session)
if not ok then check(false, "the run ended early: " .. tostring(problem)) end
session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
close_session()

print(string.format("Ardour: %d passed, %d failed", common.passed, common.failed))
if common.failed > 0 then error("the host and the effect disagree", 0) end
