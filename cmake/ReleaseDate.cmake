# The release date, written once (QUENBROOK_RELEASE_DATE, YYYY-MM-DD, beside the version) and
# given here in the forms the documents want: the metainfo and the manual page take it as it
# is, the Debian changelog as an RFC 5322 date, whose weekday is worked out here so that the
# two can never disagree.
if(NOT QUENBROOK_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "QUENBROOK_RELEASE_DATE is not YYYY-MM-DD: ${QUENBROOK_RELEASE_DATE}")
endif()
set(release_year ${CMAKE_MATCH_1})
set(release_day_text ${CMAKE_MATCH_3})
# 08 and 09 read as decimal, whatever math() would make of a leading zero.
math(EXPR release_month "1${CMAKE_MATCH_2} - 100")
math(EXPR release_day "1${CMAKE_MATCH_3} - 100")

# Zeller's congruence, January and February counted as months 13 and 14 of the year before;
# 0 is Saturday.
set(zeller_month ${release_month})
set(zeller_year ${release_year})
if(release_month LESS 3)
    math(EXPR zeller_month "${release_month} + 12")
    math(EXPR zeller_year "${release_year} - 1")
endif()
math(EXPR weekday "(${release_day} + (13 * (${zeller_month} + 1)) / 5 + ${zeller_year} \
    + ${zeller_year} / 4 - ${zeller_year} / 100 + ${zeller_year} / 400) % 7")
set(weekdays Sat Sun Mon Tue Wed Thu Fri)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET weekdays ${weekday} weekday_name)
math(EXPR month_index "${release_month} - 1")
list(GET months ${month_index} month_name)
set(QUENBROOK_RELEASE_DATE_RFC5322
    "${weekday_name}, ${release_day_text} ${month_name} ${release_year} 00:00:00 +0000")
