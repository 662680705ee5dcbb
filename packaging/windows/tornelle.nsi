; The Windows installer: a 64-bit per-user install (no administrator rights) with a Start-menu
; shortcut and an uninstaller. Built by tools/windows/make-package.sh.

Unicode true
; A 64-bit installer, like the game: a 32-bit one does not run under a Wine with no 32-bit part.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

; make-package.sh passes the version, the staged folder, the output file and FILES_NSH, a file it
; writes from the staged folder with the macros TornelleInstallFiles and TornelleUninstallFiles,
; so that the uninstaller removes exactly the files that were installed.
!ifndef VERSION | STAGE_DIR | FILES_NSH | OUT_FILE
  !error "define VERSION, STAGE_DIR, FILES_NSH and OUT_FILE (see tools/windows/make-package.sh)"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tornelle"

Name "Tornelle ${VERSION}"
OutFile "${OUT_FILE}"
; Per user, under the user's own programs folder; a reinstall goes where the last one went.
InstallDir "$LOCALAPPDATA\Programs\Tornelle"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Tornelle"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Tornelle ${VERSION} setup"
VIAddVersionKey /LANG=1033 "LegalCopyright" "The Tornelle developers"

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "${FILES_NSH}"

!ifdef ICON_FILE
  !define MUI_ICON "${ICON_FILE}"
  !define MUI_UNICON "${ICON_FILE}"
!endif
!define MUI_FINISHPAGE_RUN "$INSTDIR\tornelle.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Tornelle"
  SetShellVarContext current
  !insertmacro TornelleInstallFiles
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; The shortcut (and the finish page) start the game in the player's folder for it, where the
  ; game keeps its scores and settings (%APPDATA%\Tornelle): from its own folder it would keep
  ; them beside the program instead. The game finds its content beside the program either way.
  CreateDirectory "$APPDATA\Tornelle"
  SetOutPath "$APPDATA\Tornelle"
  CreateShortcut "$SMPROGRAMS\Tornelle.lnk" "$INSTDIR\tornelle.exe" "" "$INSTDIR\tornelle.exe" 0

  ; The entry in the user's list of installed programs.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tornelle"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Tornelle developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tornelle.exe,0"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Removes the installed files by name, never the player's scores (score.dat, beside the game or
; in %APPDATA%\Tornelle) or settings; the folder goes only when nothing else is left in it.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Tornelle.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  !insertmacro TornelleUninstallFiles
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
