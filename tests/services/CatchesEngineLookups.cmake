# Shows that EngineLookupCheck.cmake fails on a file that looks up a current engine, passes once
# that file is allowed, and fails on an allowed file that no longer does.
#   cmake -DCHECK=<EngineLookupCheck.cmake> -DWORK=<scratch folder> -P CatchesEngineLookups.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/src/game/Clean.cpp" "void Use(Engine& engine) { engine.Step(0.1f); }\n")
file(WRITE "${WORK}/src/game/Stray.cpp" "float Dt() { return Engine::Current().GetTime().DeltaTime(); }\n")
file(WRITE "${WORK}/src/game/Global.h" "extern Engine* gEngine;\n")

function(run_check allowed expect_fail expect_text)
  execute_process(COMMAND ${CMAKE_COMMAND} "-DROOTS=${WORK}/src" "-DALLOWED=${allowed}" -P "${CHECK}"
                  RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  if(expect_fail AND _result EQUAL 0)
    message(FATAL_ERROR "the check passed, allowing '${allowed}'")
  endif()
  if(NOT expect_fail AND NOT _result EQUAL 0)
    message(FATAL_ERROR "the check failed, allowing '${allowed}':\n${_err}")
  endif()
  if(expect_text AND NOT _err MATCHES "${expect_text}")
    message(FATAL_ERROR "the check did not say '${expect_text}':\n${_err}")
  endif()
endfunction()

run_check("" TRUE "src/game/Stray.cpp: reaches an engine")
run_check("" TRUE "src/game/Global.h: reaches an engine")
run_check("src/game/Stray.cpp;src/game/Global.h" FALSE "")
file(WRITE "${WORK}/src/game/Stray.cpp" "float Dt(Engine& engine) { return engine.GetTime().DeltaTime(); }\n")
run_check("src/game/Stray.cpp;src/game/Global.h" TRUE "src/game/Stray.cpp: listed as allowed")
file(REMOVE_RECURSE "${WORK}")
