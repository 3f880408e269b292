-- ardour7-lua add_plugin.lua DIR NAME TRACK TYPE ID VALUE...
-- Puts the plug-in (TYPE: LXVST by its name, LV2 by its URI) first on the
-- track and sets its parameters 0, 1, ... to the VALUEs (0 to 1: Ardour
-- refuses anything else).
local dir, name, track, kind, id = arg[1], arg[2], arg[3], arg[4], arg[5]
assert(load_session(dir, name), "cannot load the session")
local t = Session:route_by_name(track):to_track()
assert(t:playlist():region_list():size() == 1, "the track has no region")
local p = ARDOUR.LuaAPI.new_plugin(Session, id, ARDOUR.PluginType[kind], "")
assert(not p:isnil(), "Ardour does not know the plug-in " .. id)
assert(t:add_processor_by_index(p, 0, nil, true) == 0, "cannot add the plug-in")
for i = 6, #arg do
  assert(ARDOUR.LuaAPI.set_processor_param(p, i - 6, tonumber(arg[i])),
         "cannot set parameter " .. (i - 6))
end
Session:save_state("", false, false, false, false, false)
close_session()
