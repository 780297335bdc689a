# One test target per test_*.cpp file of the calling folder, each linked as the
# folder needs: lx_glob_tests([GUI] [LIBS ...]).
function(lx_glob_tests)
  cmake_parse_arguments(G "GUI" "" "LIBS" ${ARGN})
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(f ${files})
    get_filename_component(name ${f} NAME_WE)
    if(G_GUI)
      lx_add_test(${name} ${f} GUI LIBS ${G_LIBS})
    else()
      lx_add_test(${name} ${f} LIBS ${G_LIBS})
    endif()
  endforeach()
endfunction()
