# The maker's pages; outside the program, so they are chosen when building it. An address left at
# its placeholder (under .example) opens the matching section of the manual instead. Both user
# interfaces (Qt's src/support, Win32's src/winapp) take them from here.
set(WENZO_WEBSITE_URL "https://www.wenzo.example/" CACHE STRING "The maker's web site (Help > Website, about box)")
set(WENZO_SUPPORT_URL "https://www.wenzo.example/contact-support.php"
    CACHE STRING "The maker's support page (about box, Contact); its path ends in /contact-support.php")
set(WENZO_FEATURE_URL "https://www.wenzo.example/request-feature.php"
    CACHE STRING "The page for feature requests (Options > Request a feature)")
set(WENZO_GAME_URL "https://www.kelu.example/games/vexlo/" CACHE STRING "The game's page on the portal (Rooms > Kelu)")
if(NOT WENZO_SUPPORT_URL MATCHES "/contact-support\\.php$")
  message(FATAL_ERROR "WENZO_SUPPORT_URL must end in /contact-support.php")
endif()
