# OpenCV is the yardstick of bench_findpic only; Orvo itself never links it. Without it the
# benchmark still builds and reports its other figures.
find_package(OpenCV QUIET COMPONENTS core imgproc)
if(OpenCV_FOUND)
  target_compile_definitions(${name} PRIVATE ORVO_HAVE_OPENCV=1)
  target_include_directories(${name} SYSTEM PRIVATE ${OpenCV_INCLUDE_DIRS})
  target_link_libraries(${name} PRIVATE ${OpenCV_LIBS})
else()
  message(STATUS "OpenCV not found: bench_findpic runs without its comparison")
endif()
