# The single-instance guard of the Windows host (Linux: GtkApplication, lib/app).
if(WIN32)
  target_sources(orvella_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/single_instance_windows.cpp)
endif()
