# Built from the control's own source, so the test does not wait for the rest
# of the widgets library.
calend_add_test(test_completing_combo
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/test_completing_combo.cpp
        ${PROJECT_SOURCE_DIR}/widgets/completing_combo.cpp
        ${PROJECT_SOURCE_DIR}/widgets/completing_combo.h
    LIBS Qt6::Widgets)
target_include_directories(test_completing_combo PRIVATE ${PROJECT_SOURCE_DIR})
