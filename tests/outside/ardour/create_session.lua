-- ardour7-lua create_session.lua DIR NAME RATE TRACK
-- A session with one stereo audio track that plays its region untouched:
-- monitoring from disk (so nothing but silence reaches the track while the
-- transport stands), no panner, no region or transport fades.
local dir, name, rate, track = arg[1], arg[2], tonumber(arg[3]), arg[4]
assert(create_session(dir, name, rate), "cannot create the session")
local tracks = Session:new_audio_track(2, 2, nil, 1, track, ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true)
local t = tracks:front()
t:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorDisk,
                                 PBD.GroupControlDisposition.NoGroup)
t:panner_shell():set_bypassed(true)
-- Ardour connects a new track to the master bus from another thread, at times
-- only after the session is saved: connect it here.
local master = Session:master_out():input()
for c = 0, 1 do
  local out, into = t:output():audio(c), master:audio(c):name()
  out:connect(into)
  assert(out:connected_to(into), "cannot connect the track to the master bus")
end
Session:cfg():set_use_region_fades(false)
Session:cfg():set_use_transport_fades(false)
Session:save_state("", false, false, false, false, false)
close_session()
