; The Windows installer: Wenzo, its command-line tool, the practice game, the manual and the sound,
; per user or per machine. scripts/package-windows.sh builds it with makensis and defines:
;   VERSION   the program's version (1.0)
;   STAGE     a folder laid out as the installed tree: bin\, share\wenzo\, share\doc\wenzo\
;   OUTFILE   the installer to write
;   HAVE_WENZO  defined when bin\wenzo.exe is part of the build
; The tree follows the installed layout the program recognises (bin\ beside share\wenzo\), so an
; installed Wenzo keeps its settings in %APPDATA%\Wenzo, never in the program folder.
Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!define APP "Wenzo"
!define COMPANY "Wenzo"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Wenzo"
!define SETTINGS_KEY "Software\Wenzo\Installer"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "Wenzo"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${SETTINGS_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallDir"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${SETTINGS_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${APP} ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${APP} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${COMPANY}"

!define MUI_ABORTWARNING
!ifdef HAVE_WENZO
  !define MUI_FINISHPAGE_RUN "$INSTDIR\bin\wenzo.exe"
  !define MUI_FINISHPAGE_RUN_TEXT "Start Wenzo"
!endif
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\share\doc\wenzo\manual.html"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Read the manual"

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  ; A folder given with /D wins over the mode's default, which MULTIUSER_INIT would put in its place.
  StrCpy $0 $INSTDIR
  !insertmacro MULTIUSER_INIT
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Wenzo" SecMain
  SectionIn RO
  SetOutPath "$INSTDIR\bin"
!ifdef HAVE_WENZO
  File "${STAGE}\bin\wenzo.exe"
!endif
  File "${STAGE}\bin\wenzo-cli.exe"
  File "${STAGE}\bin\vexlo-practice.exe"
  SetOutPath "$INSTDIR\share\wenzo"
  File "${STAGE}\share\wenzo\Zolvane.wav"
  SetOutPath "$INSTDIR\share\doc\wenzo"
  File "${STAGE}\share\doc\wenzo\manual.html"
  File "${STAGE}\share\doc\wenzo\board-format.md"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateDirectory "$SMPROGRAMS\${APP}"
!ifdef HAVE_WENZO
  CreateShortCut "$SMPROGRAMS\${APP}\Wenzo.lnk" "$INSTDIR\bin\wenzo.exe"
!endif
  CreateShortCut "$SMPROGRAMS\${APP}\Vexlo Practice.lnk" "$INSTDIR\bin\vexlo-practice.exe"
  CreateShortCut "$SMPROGRAMS\${APP}\Wenzo Manual.lnk" "$INSTDIR\share\doc\wenzo\manual.html"
  CreateShortCut "$SMPROGRAMS\${APP}\Uninstall Wenzo.lnk" "$INSTDIR\Uninstall.exe"

  ; SHCTX is HKLM for every user, HKCU for one (the mode's shell context).
  WriteRegStr SHCTX "${SETTINGS_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr SHCTX "${SETTINGS_KEY}" "InstallMode" "$MultiUser.InstallMode"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
!ifdef HAVE_WENZO
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\wenzo.exe"
!endif
  ; The uninstaller is told the mode it was installed in, so it cleans up the same place.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; Only what the installer put there goes: the user's settings (%APPDATA%\Wenzo\Zolvane.ini, or a
; Zolvane.ini kept beside the program) and anything else of the user's stay, and so do the
; folders that still hold them.
Section "Uninstall"
  Delete "$INSTDIR\bin\wenzo.exe"
  Delete "$INSTDIR\bin\wenzo-cli.exe"
  Delete "$INSTDIR\bin\vexlo-practice.exe"
  Delete "$INSTDIR\share\wenzo\Zolvane.wav"
  Delete "$INSTDIR\share\doc\wenzo\manual.html"
  Delete "$INSTDIR\share\doc\wenzo\board-format.md"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR\share\doc\wenzo"
  RMDir "$INSTDIR\share\doc"
  RMDir "$INSTDIR\share\wenzo"
  RMDir "$INSTDIR\share"
  RMDir "$INSTDIR\bin"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\${APP}\Wenzo.lnk"
  Delete "$SMPROGRAMS\${APP}\Vexlo Practice.lnk"
  Delete "$SMPROGRAMS\${APP}\Wenzo Manual.lnk"
  Delete "$SMPROGRAMS\${APP}\Uninstall Wenzo.lnk"
  RMDir "$SMPROGRAMS\${APP}"

  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  DeleteRegKey SHCTX "${SETTINGS_KEY}"
  DeleteRegKey /ifempty SHCTX "Software\Wenzo"
SectionEnd
