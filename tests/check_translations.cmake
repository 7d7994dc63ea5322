# Checks that a Linguist catalogue matches the texts of the code: lupdate, run on a copy, must
# leave it unchanged (a new text without an entry, or an entry that no text uses any more, would
# change it), and every message must have a French text except those listed in ALLOWED_UNFINISHED.
#
#   cmake -DLUPDATE=<lupdate> -DTS_FILE=<catalogue.ts> -DSOURCES=<a|b|...> -DWORK_DIR=<folder>
#         [-DALLOWED_UNFINISHED=<context/source|...>] -P check_translations.cmake
#
# Lists are separated by "|", as a ";" would not survive the test's command line. lupdate exits
# with 0 even when it cannot parse a source, so only the comparison is trusted.

foreach(variable LUPDATE TS_FILE SOURCES WORK_DIR)
    if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
        message(FATAL_ERROR "check_translations: ${variable} is not set")
    endif()
endforeach()
string(REPLACE "|" ";" sources "${SOURCES}")
string(REPLACE "|" ";" allowed_unfinished "${ALLOWED_UNFINISHED}")

get_filename_component(ts_name "${TS_FILE}" NAME)
set(copy "${WORK_DIR}/${ts_name}")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(COPY_FILE "${TS_FILE}" "${copy}")

execute_process(
    COMMAND "${LUPDATE}" -silent -locations none -no-obsolete ${sources} -ts "${copy}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lupdate failed (${result}):\n${output}")
endif()

execute_process(
    COMMAND "${CMAKE_COMMAND}" -E compare_files "${TS_FILE}" "${copy}"
    RESULT_VARIABLE differs)
if(differs)
    # What lupdate changed, straight to the test's output.
    find_program(DIFF diff)
    if(DIFF)
        execute_process(COMMAND "${DIFF}" -u "${TS_FILE}" "${copy}")
    endif()
    message(FATAL_ERROR
        "${ts_name} is out of date with the code (changes above): run the update_translations "
        "target, fill in the French texts and commit the catalogue.\n${output}")
endif()

# Messages without a French text: marked unfinished, or finished with an empty translation.
# lupdate writes context names, sources and translations on lines of their own.
file(STRINGS "${TS_FILE}" lines ENCODING UTF-8)
set(context "")
set(source "")
set(untranslated "")
foreach(line IN LISTS lines)
    if(line MATCHES "^ *<name>(.*)</name>$")
        set(context "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^ *<source>(.*)</source>$")
        set(source "${CMAKE_MATCH_1}")
    elseif(line MATCHES "<translation type=\"unfinished\"" OR line MATCHES "<translation></translation>")
        list(APPEND untranslated "${context}/${source}")
    endif()
endforeach()
list(REMOVE_ITEM untranslated ${allowed_unfinished})
if(untranslated)
    list(JOIN untranslated "\n  " untranslated)
    message(FATAL_ERROR "${ts_name}: messages without a French text:\n  ${untranslated}")
endif()
