# scripts/deps.sh against stand-in package tools: what it asks apt for in each
# machine state, and how it ends when it cannot install.
add_test(NAME deps_script
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/deps_test.sh ${PROJECT_SOURCE_DIR}/scripts/deps.sh)
set_tests_properties(deps_script PROPERTIES LABELS unit TIMEOUT 60)
