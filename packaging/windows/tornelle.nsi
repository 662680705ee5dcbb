; The Windows installer: a 64-bit per-user install (no administrator rights) with a Start-menu
; shortcut, an optional desktop shortcut and an uninstaller. Neither runs while the game does (it
; holds a named mutex): they ask for it to be closed, or in silent mode (/S) end with exit code 3
; before changing anything. An upgrade has the installed version's uninstaller remove that
; version's files first (the player's scores, settings and replays stay); a downgrade asks first
; (in silent mode it is refused with exit code 4). Built by tools/windows/make-package.sh.

Unicode true
; A 64-bit installer, like the game: a 32-bit one does not run under a Wine with no 32-bit part.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma
; A file that cannot be written (the game started meanwhile) stops the install; it is never skipped.
AllowSkipFiles off

; make-package.sh passes the version, the staged folder, the output file and FILES_NSH, a file it
; writes from the staged folder with the macros TornelleInstallFiles and TornelleUninstallFiles,
; so that the uninstaller removes exactly the files that were installed.
!ifndef VERSION | STAGE_DIR | FILES_NSH | OUT_FILE
  !error "define VERSION, STAGE_DIR, FILES_NSH and OUT_FILE (see tools/windows/make-package.sh)"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tornelle"
!define PUBLISHER "The Tornelle developers"
; The mutex the running game holds (kit/windows/host_windows.cpp, MarkProgramRunning).
!define RUNNING_MUTEX "TornelleGameRunning"
; Exit codes of a silent run that did nothing.
!define EXIT_GAME_RUNNING 3
!define EXIT_DOWNGRADE 4
!define EXIT_OLD_NOT_REMOVED 5

Name "Tornelle ${VERSION}"
BrandingText "Tornelle ${VERSION}"
OutFile "${OUT_FILE}"
; Per user, under the user's own programs folder; a reinstall goes where the last one went.
InstallDir "$LOCALAPPDATA\Programs\Tornelle"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Tornelle"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Tornelle ${VERSION} setup"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PUBLISHER}"

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "WordFunc.nsh"
!include "${FILES_NSH}"

!ifdef ICON_FILE
  !define MUI_ICON "${ICON_FILE}"
  !define MUI_UNICON "${ICON_FILE}"
!endif
!define MUI_FINISHPAGE_RUN "$INSTDIR\tornelle.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Waits until no game runs: asks the player to close it (Retry or Cancel), or in silent mode ends
; at once with EXIT_GAME_RUNNING. Nothing has been changed when it ends.
!macro TornelleWaitForGame un
  Function ${un}WaitForGame
    retry:
      System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .r0'
      ${If} $0 P<> 0
        System::Call 'kernel32::CloseHandle(p r0)'
        ${If} ${Silent}
          SetErrorLevel ${EXIT_GAME_RUNNING}
          Quit
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Tornelle is running. Close the game, then click Retry." \
          /SD IDCANCEL IDRETRY retry
        SetErrorLevel ${EXIT_GAME_RUNNING}
        Quit
      ${EndIf}
  FunctionEnd
!macroend
!insertmacro TornelleWaitForGame ""
!insertmacro TornelleWaitForGame "un."

Function .onInit
  Call WaitForGame
  ; A newer version installed is replaced by this older one only when the player says so.
  ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "DisplayVersion"
  ${If} $R0 != ""
    ${VersionCompare} "$R0" "${VERSION}" $R1
    ${If} $R1 == 1
      ${If} ${Silent}
        SetErrorLevel ${EXIT_DOWNGRADE}
        Quit
      ${EndIf}
      MessageBox MB_YESNO|MB_ICONQUESTION \
        "Tornelle $R0 is installed, a newer version than this one (${VERSION}).$\r$\n$\r$\nReplace it with ${VERSION}?" \
        IDYES replace
      SetErrorLevel ${EXIT_DOWNGRADE}
      Quit
      replace:
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Tornelle" SectionGame
  SectionIn RO
  SetShellVarContext current
  ; The game may have been started while the pages were up.
  Call WaitForGame

  ; The installed version's uninstaller removes exactly what that version installed, so that a
  ; file it shipped and this one does not is not left behind; the player's files stay.
  ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R0 != ""
  ${AndIf} ${FileExists} "$R0\Uninstall.exe"
    DetailPrint "Removing the installed version from $R0"
    ExecWait '"$R0\Uninstall.exe" /S _?=$R0' $R1
    ${If} $R1 != 0
      ${IfNot} ${Silent}
        MessageBox MB_OK|MB_ICONSTOP "The installed Tornelle in $R0 could not be removed (exit code $R1). Nothing was changed."
      ${EndIf}
      SetErrorLevel ${EXIT_OLD_NOT_REMOVED}
      Quit
    ${EndIf}
    ; Run in place, the uninstaller cannot remove itself.
    Delete "$R0\Uninstall.exe"
    RMDir "$R0"
  ${EndIf}

  !insertmacro TornelleInstallFiles
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; The shortcut (and the finish page) start the game in its own folder; it keeps the player's
  ; files in %APPDATA%\Tornelle whatever the working folder, and makes that folder itself.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\Tornelle.lnk" "$INSTDIR\tornelle.exe" "" "$INSTDIR\tornelle.exe" 0

  ; The entry in the user's list of installed programs.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tornelle"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tornelle.exe,0"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Desktop shortcut" SectionDesktop
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  CreateShortcut "$DESKTOP\Tornelle.lnk" "$INSTDIR\tornelle.exe" "" "$INSTDIR\tornelle.exe" 0
SectionEnd

LangString DESC_SectionGame ${LANG_ENGLISH} "The game, a Start-menu shortcut and an uninstaller."
LangString DESC_SectionDesktop ${LANG_ENGLISH} "A shortcut to the game on the desktop."
!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionGame} $(DESC_SectionGame)
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionDesktop} $(DESC_SectionDesktop)
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function un.onInit
  Call un.WaitForGame
FunctionEnd

; Removes the installed files by name, never the player's scores, settings or replays (in
; %APPDATA%\Tornelle, or beside a portable copy's program); the install folder goes when nothing
; else is left in it, and %APPDATA%\Tornelle when the player has nothing kept there.
Section "Uninstall"
  SetShellVarContext current
  Call un.WaitForGame
  Delete "$SMPROGRAMS\Tornelle.lnk"
  Delete "$DESKTOP\Tornelle.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  !insertmacro TornelleUninstallFiles
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$APPDATA\Tornelle"
SectionEnd
