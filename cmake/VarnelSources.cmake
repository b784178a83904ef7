# Sorting of source files into the two libraries.
#
# Every .cpp below src/<area>/ is compiled. Files whose class is a window,
# dialog or other Qt widget go into varnel_gui; everything else into
# varnel_core, which never sees a Qt header. A file is a GUI file when its
# base name matches VARNEL_GUI_NAME_REGEX: dialogs (…Dlg), windows (…Wnd),
# frames, bars, views, the application object and the Qt-backed platform
# services (CQt…).
set(VARNEL_GUI_NAME_REGEX "(Dlg|Wnd|Frame|Bar|View|Widget|Builder)$|^CQt|^CVarnelApp$")

function(varnel_split_sources out_core out_gui)
  set(core "")
  set(gui "")
  foreach(f ${ARGN})
    get_filename_component(base ${f} NAME_WE)
    if(base MATCHES "${VARNEL_GUI_NAME_REGEX}")
      list(APPEND gui ${f})
    else()
      list(APPEND core ${f})
    endif()
  endforeach()
  set(${out_core} ${core} PARENT_SCOPE)
  set(${out_gui} ${gui} PARENT_SCOPE)
endfunction()
