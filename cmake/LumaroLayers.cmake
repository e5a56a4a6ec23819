# The layers of src/, lowest first: a folder may include from its own layer and
# the ones below, never from above. platform, data, shell and app are their own
# layers; the maintenance tools sit on top with app; every other folder is a
# subsystem. A folder below a top folder is in its top folder's layer: the
# window libraries beside their rules (data/windows, documents/entry/window,
# platform/widgets) share the layer of their rules, and check_layers keeps the
# rules from including them.
set(LUMARO_LAYERS platform data subsystems shell app)

# lumaro_layer_of(<folder under src/> <out>): the index of the folder's layer.
function(lumaro_layer_of folder out)
  string(REGEX MATCH "^[^/]+" _top "${folder}")
  if(_top STREQUAL "tools")
    set(_top app)
  endif()
  list(FIND LUMARO_LAYERS "${_top}" _index)
  if(_index EQUAL -1)
    list(FIND LUMARO_LAYERS subsystems _index)
  endif()
  set(${out} ${_index} PARENT_SCOPE)
endfunction()
