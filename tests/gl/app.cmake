# The saver run with the real application object, drawer, sound system, scheduler
# and settings store, over fakes of the platform services; the saver window's
# context is the offscreen one and the resource is the built pack.
zenthor_test(app_saver_run_test LABEL gl OFFSCREEN SHIPPED_PACK
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_saver_run_test.cpp)
