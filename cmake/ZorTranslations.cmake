# The interface languages. Resources/Translations/zorvane_<language>.ts hold the translations of
# every text the sources mark; lrelease compiles them into ZorFeatures as ":/i18n/zorvane_<language>.qm".
#
# `cmake --build build --target translations` (or `make translations`) refreshes the .ts files from
# Sources/ through scripts/update-translations (lupdate over a copy of the sources in which the
# files' own translation helpers are spelled out): new texts arrive unfinished, texts gone from the
# sources are dropped. zorvane_en.ts holds only the texts that count (lupdate -pluralonly): the English
# plural forms of "%n days" and the like.

set(ZOR_TRANSLATIONS_DIR ${PROJECT_SOURCE_DIR}/Resources/Translations)
set(ZOR_TRANSLATION_FILES ${ZOR_TRANSLATIONS_DIR}/zorvane_pt_BR.ts ${ZOR_TRANSLATIONS_DIR}/zorvane_es.ts)
set(ZOR_PLURAL_TRANSLATION_FILE ${ZOR_TRANSLATIONS_DIR}/zorvane_en.ts)
set(ZOR_UPDATE_TRANSLATIONS ${PROJECT_SOURCE_DIR}/scripts/update-translations)

qt_add_lrelease(ZorFeatures TS_FILES ${ZOR_TRANSLATION_FILES} ${ZOR_PLURAL_TRANSLATION_FILE}
                QM_FILES_OUTPUT_VARIABLE zor_qm_files
                OPTIONS -silent)
qt_add_resources(ZorFeatures zor_translations PREFIX "/i18n" BASE ${CMAKE_CURRENT_BINARY_DIR}
                 FILES ${zor_qm_files})

add_custom_target(translations
  COMMAND Python3::Interpreter ${ZOR_UPDATE_TRANSLATIONS} $<TARGET_FILE:Qt6::lupdate>
          ${PROJECT_SOURCE_DIR}/Sources ${ZOR_TRANSLATION_FILES}
  COMMAND Python3::Interpreter ${ZOR_UPDATE_TRANSLATIONS} $<TARGET_FILE:Qt6::lupdate>
          ${PROJECT_SOURCE_DIR}/Sources ${ZOR_PLURAL_TRANSLATION_FILE} -- -pluralonly
  COMMENT "Refreshing the translations from Sources/"
  VERBATIM)
