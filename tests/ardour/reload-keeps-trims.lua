-- A project saved in Ardour while String Age automation plays, then loaded in
-- a fresh Ardour whose first block comes long after it restored the effect,
-- as when a big project loads slowly. The restore tells the host the amounts
-- it sets. Ardour gives the effect String Age from the automation at the
-- playhead while it loads, outside any block; the first block carries it
-- again, and with it the amounts Ardour saved, handed back: echoes, however
-- late, not the user's moves. The trims must load exactly as saved, and at the
-- save position the host and the effect must show what was saved.
--
-- Runs twice, each time in a fresh Ardour on the same session folder (see
-- run-in-ardour.sh): run 1 builds and saves the project, run 2 loads it.
-- Prints a PASS or FAIL line per check and a closing count; any failure ends
-- the script with an error, which makes ardour7-lua exit non-zero. Needs
-- CORVALENTA_SESSION_DIR, CORVALENTA_RUN, CORVALENTA_ARDOUR_COMMON (common.lua
-- beside this script) and an Ardour whose VST3 cache lists the effect.
io.stdout:setvbuf("line") -- keeps what was printed if Ardour crashes

local common = dofile(assert(os.getenv("CORVALENTA_ARDOUR_COMMON"), "CORVALENTA_ARDOUR_COMMON is not set"))
local parameters, trimNames, check, seconds = common.parameters, common.trimNames, common.check, common.seconds

-- The user's set-up: the amounts set by hand at String Age 0.5, which gives
-- these trims.
local handMoves = { { "String Age", 0.5 }, { "Spark", 0.7 }, { "Bite", 0.35 }, { "Shimmer", 0.6 }, { "Bloom", 0.4 } }
local handTrims = { presenceOffset = 0.2, attackOffset = -0.15, harmonicOffset = 0.1, sustainOffset = -0.1 }

-- String Age automated up and down again; the save comes on the way down,
-- where Spark sits at 1.0 and the other amounts below it.
local sampleRate = 48000
local automation = { { seconds = 0, value = 0.2 }, { seconds = 4, value = 0.9 }, { seconds = 8, value = 0.3 } }
local saveAfterSeconds = 4.2

-- Values pass through 32-bit floats between the host and the effect, which
-- round them by about 1e-7; a replaced trim is off by 0.1 or more.
local tolerance = 0.002
local settlingBlocks = 25
local deadlineSeconds = 20

-- No block reaches the effect for this long after its restore: longer than
-- the host takes to hand its values back, even from a slow load.
local holdSeconds = 2.5
local shortestGapSeconds = 2

local sessionName = "corvalenta"
local sessionDir = assert(os.getenv("CORVALENTA_SESSION_DIR"), "CORVALENTA_SESSION_DIR is not set")
local recordFile = sessionDir .. "/saved-while-rolling.lua"
-- What the effect holds, as the text of its parameters' plain values and of
-- its state's root attributes, by name: the VST3 state in the session saved
-- as the given snapshot.
local function effectState(session, snapshot)
    return common.effectState(session, sessionDir, snapshot)
end

local function effectOn(session)
    local route = session:route_by_name("Strings")
    assert(not route:isnil(), "the session has no track Strings")
    local insert = route:nth_plugin(0):to_insert()
    local effect, index = insert:plugin(0), {}
    for position = 0, effect:parameter_count() - 1 do
        index[effect:parameter_label(effect:nth_parameter(position, true))] = position
    end
    for _, parameter in ipairs(parameters) do
        parameter.index = assert(index[parameter.name], "the host lists no parameter " .. parameter.name)
    end
    return route, insert, index
end

local function awaitPosition(session, sample)
    local deadline = seconds() + deadlineSeconds
    while session:transport_sample() < sample and seconds() < deadline do
        ARDOUR.LuaAPI.wait_for_process_callback(1, 1000)
    end
    assert(session:transport_sample() >= sample, "the playhead did not get to sample " .. sample)
end

-- Run 1: the user's set-up, saved while the automation plays.
local function buildAndSave(session)
    local plugin = ARDOUR.LuaAPI.new_plugin(session, "Corvalenta", ARDOUR.PluginType.VST3, "")
    assert(not plugin:isnil(), "Ardour does not know the effect")
    local track = session:new_audio_track(2, 2, nil, 1, "Strings", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
    track:add_processor_by_index(plugin, 0, nil, true)
    local _, insert, index = effectOn(session)

    -- Rolling, the host hands each change to the effect with a block of its own.
    session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
    awaitPosition(session, 1)
    for _, move in ipairs(handMoves) do
        assert(ARDOUR.LuaAPI.set_plugin_insert_param(insert, index[move[1]], move[2]), "the host could not set " .. move[1])
        ARDOUR.LuaAPI.wait_for_process_callback(1, 1000)
    end
    ARDOUR.LuaAPI.wait_for_process_callback(settlingBlocks, deadlineSeconds * 1000)

    local points = select(2, ARDOUR.LuaAPI.plugin_automation(plugin, index["String Age"]))
    for _, point in ipairs(automation) do
        points:add(Temporal.timepos_t(math.floor(point.seconds * sampleRate)), point.value, false, false)
    end
    local stringAge = Evoral.Parameter(ARDOUR.AutomationType.PluginAutomation, 0, index["String Age"])
    insert:to_automatable():automation_control(stringAge, false):set_automation_state(ARDOUR.AutoState.Play)

    session:request_locate(0, false, ARDOUR.LocateTransportDisposition.MustRoll, ARDOUR.TransportRequestSource.TRS_UI)
    awaitPosition(session, math.floor(saveAfterSeconds * sampleRate))
    local playhead = session:transport_sample()
    local held = effectState(session, sessionName) -- the user's save, rolling
    session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)

    local wrong = {}
    for _, name in ipairs(trimNames) do
        if not held[name] or math.abs(tonumber(held[name]) - handTrims[name]) > tolerance then
            wrong[#wrong + 1] = string.format("%s is %s, not %g", name, tostring(held[name]), handTrims[name])
        end
    end
    check(#wrong == 0, "the project is saved with the trims set by hand", wrong)

    -- The save position: where the automation has the String Age the effect
    -- saved, on the ramp under the playhead. Blocks run on while Ardour
    -- saves, so this places the save more closely than the playhead read
    -- before it; on a busy machine the two may be a few blocks apart.
    local from, to = automation[2], automation[3]
    local saved = tonumber(held.stringAge)
    local savedAt = from.seconds + (saved - from.value) / (to.value - from.value) * (to.seconds - from.seconds)
    local savePosition = math.floor(savedAt * sampleRate + 0.5)
    check(math.abs(savePosition - playhead) < 0.5 * sampleRate,
        string.format("the effect follows the automation: String Age %s saved at sample %d, the playhead at %d",
            held.stringAge, savePosition, playhead))

    local record = assert(io.open(recordFile, "w"))
    record:write(string.format("return { savePosition = %d, held = {\n", savePosition))
    for name, value in pairs(held) do record:write(string.format("    %s = %q,\n", name, value)) end
    record:write("} }\n")
    record:close()
end

-- Run 2: the project loaded with no block for the effect until holdSeconds
-- after its restore. load_session starts the engine itself and runs blocks
-- before it returns, so the track is held instead: loaded inactive, Ardour
-- builds it and restores the effect, but runs none of its blocks before it is
-- activated. That is the order of a slow load, only slower.
local function holdTrackAtLoad()
    local project = sessionDir .. "/" .. sessionName .. ".ardour"
    local text, count = ARDOUR.LuaAPI.file_get_contents(project):gsub('(<Route [^>]*name="Strings"[^>]*) active="1"', '%1 active="0"')
    assert(count == 1, "the saved project has no active track Strings")
    local file = assert(io.open(project, "w"))
    file:write(text)
    file:close()
end

local function reloadAndCheck(session, record, loadStarted, loaded)
    local saved = record.held
    local route, insert = effectOn(session)
    local function differs(held, id, expected, top)
        return not held[id] or math.abs(tonumber(held[id]) - expected) / (top or 1) > tolerance
    end

    -- Ardour times each of the effect's blocks, and has no timing before the first.
    local function hasRun()
        return (insert:get_stats(0, 0, 0, 0))
    end

    ARDOUR.LuaAPI.usleep(math.floor(holdSeconds * 1e6))
    local ranDuringHold = hasRun()
    local activated = seconds()
    route:set_active(true, nil)
    local deadline = activated + deadlineSeconds
    while not hasRun() and seconds() < deadline do
        ARDOUR.LuaAPI.wait_for_process_callback(1, 1000)
    end
    local firstBlockSeen, ranAfterActivation = seconds(), hasRun()

    -- The restore runs inside load_session, and the first block once the
    -- track is active, polled a block at a time. So the gap between them is
    -- at least the time from the load's end to the activation, and at most
    -- the time from the load's start to when the first block was seen.
    local shortest, longest = activated - loaded, firstBlockSeen - loadStarted
    print(string.format("Gap between the effect's restore and its first block: %.2f s to %.2f s", shortest, longest))
    local problems = {}
    if ranDuringHold then problems[#problems + 1] = "the effect ran a block while its track was inactive" end
    if not ranAfterActivation then problems[#problems + 1] = "the effect ran no block once its track was active" end
    check(#problems == 0 and shortest > shortestGapSeconds,
        string.format("the effect's first block comes more than %g s after its restore", shortestGapSeconds), problems)

    ARDOUR.LuaAPI.wait_for_process_callback(settlingBlocks, deadlineSeconds * 1000)
    local afterBlocks = effectState(session, "check")
    local replaced = {}
    for _, name in ipairs(trimNames) do
        if afterBlocks[name] ~= saved[name] then
            replaced[#replaced + 1] = string.format("%s is %s, saved as %s", name, tostring(afterBlocks[name]), saved[name])
        end
    end
    check(#replaced == 0, "every trim loads exactly as saved", replaced)

    -- Ardour loads with the playhead at the start; at the save position the
    -- automation gives String Age its saved value again, and with the trims
    -- as saved the macro gives each amount its saved value.
    session:request_locate(record.savePosition, false, ARDOUR.LocateTransportDisposition.MustStop, ARDOUR.TransportRequestSource.TRS_UI)
    deadline = seconds() + deadlineSeconds
    while differs(effectState(session, "check"), "stringAge", tonumber(saved.stringAge)) and seconds() < deadline do
        ARDOUR.LuaAPI.wait_for_process_callback(1, 1000)
    end
    ARDOUR.LuaAPI.wait_for_process_callback(settlingBlocks, deadlineSeconds * 1000)

    local held, effectWrong, hostWrong = effectState(session, "check"), {}, {}
    for _, parameter in ipairs(parameters) do
        local expected = tonumber(saved[parameter.id])
        if differs(held, parameter.id, expected, parameter.top) then
            effectWrong[#effectWrong + 1] = string.format("%s is %s, saved as %s", parameter.id, tostring(held[parameter.id]), saved[parameter.id])
        end
        local shown = ARDOUR.LuaAPI.get_plugin_insert_param(insert, parameter.index, true)
        if math.abs(shown - expected / parameter.top) > tolerance then
            hostWrong[#hostWrong + 1] = string.format("%s: the host shows %.4f, saved as %.4f", parameter.name, shown, expected / parameter.top)
        end
    end
    check(#effectWrong == 0, "at the save position the effect holds every parameter as saved", effectWrong)
    check(#hostWrong == 0, "at the save position the host shows every parameter as saved", hostWrong)
end

local run = os.getenv("CORVALENTA_RUN")
AudioEngine:set_backend("None (Dummy)", "", "")
local session, ok, problem
if run == "1" then
    session = assert(create_session(sessionDir, sessionName, sampleRate), "Ardour could not create a session in " .. sessionDir)
    ok, problem = pcall(buildAndSave, session)
elseif run == "2" then
    local record = dofile(recordFile)
    holdTrackAtLoad()
    local loadStarted = seconds()
    session = assert(load_session(sessionDir, sessionName), "Ardour could not load the session in " .. sessionDir)
    ok, problem = pcall(reloadAndCheck, session, record, loadStarted, seconds())
else
    error("CORVALENTA_RUN must be 1 or 2, not " .. tostring(run), 0)
end
if not ok then check(false, "the run ended early: " .. tostring(problem)) end
session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
close_session()

print(string.format("Ardour, run %s: %d passed, %d failed", run, common.passed, common.failed))
if common.failed > 0 then error("the reloaded project differs from the saved one", 0) end
