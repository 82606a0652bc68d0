# OpenCV is the yardstick of bench_findpic only; Orvo itself never links it.
find_package(OpenCV REQUIRED COMPONENTS core imgproc)
target_include_directories(${name} SYSTEM PRIVATE ${OpenCV_INCLUDE_DIRS})
target_link_libraries(${name} PRIVATE ${OpenCV_LIBS})
