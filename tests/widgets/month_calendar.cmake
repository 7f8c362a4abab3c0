# Built from the calendar's own source so it does not wait on the rest of the widgets library.
calend_add_test(test_month_calendar
    SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/test_month_calendar.cpp
        ${PROJECT_SOURCE_DIR}/widgets/month_calendar.cpp
        ${PROJECT_SOURCE_DIR}/widgets/month_calendar.h
    LIBS Qt6::Widgets)
target_include_directories(test_month_calendar PRIVATE ${PROJECT_SOURCE_DIR})
