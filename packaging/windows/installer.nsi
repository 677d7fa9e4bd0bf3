; SPDX-License-Identifier: GPL-2.0-or-later
; Per-user setup for Dunkle Begleiter: installs into the user's own programs folder, so a
; student or teacher without admin rights can install it. Built by scripts/build-windows.sh:
;   makensis -DVERSION=1.0.0 -DSTAGE=<folder with the exe, the icon and licenses/> -DOUTFILE=<setup.exe> installer.nsi
Unicode true
; The 32-bit stub does not start where only 64-bit Windows code runs (a 64-bit-only Wine).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!ifndef VERSION
  !error "VERSION must be given with -D"
!endif
!ifndef STAGE
  !error "STAGE must be given with -D"
!endif
!ifndef OUTFILE
  !error "OUTFILE must be given with -D"
!endif

!define APPNAME "Dunkle Begleiter"
!define APPID "io.github.dunklebegleiter.DunkleBegleiter"
!define EXE "dunkle-begleiter.exe"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPID}"

Name "${APPNAME}"
OutFile "${OUTFILE}"
; $LOCALAPPDATA\Programs is where per-user installs go on Windows 10 and 11.
InstallDir "$LOCALAPPDATA\Programs\${APPNAME}"
InstallDirRegKey HKCU "${UNINSTKEY}" "InstallLocation"
BrandingText "${APPNAME} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1031 "ProductName" "${APPNAME}"
VIAddVersionKey /LANG=1031 "FileDescription" "${APPNAME} – Einrichtung"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "CompanyName" "Projektteam Dunkle Begleiter"
VIAddVersionKey /LANG=1031 "LegalCopyright" "Copyright (C) 2024-2026 Projektteam Dunkle Begleiter, GPL-2.0"

!include "MUI2.nsh"
!define MUI_ICON "${STAGE}/dunkle-begleiter.ico"
!define MUI_UNICON "${STAGE}/dunkle-begleiter.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}/licenses/LIZENZ.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

Section "Dunkle Begleiter"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${STAGE}/${EXE}"
  SetOutPath "$INSTDIR\licenses"
  File /r "${STAGE}/licenses/*"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortCut "$SMPROGRAMS\${APPNAME}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0

  ; What "Apps" and "Programs and Features" show for this user.
  WriteRegStr HKCU "${UNINSTKEY}" "DisplayName" "${APPNAME}"
  WriteRegStr HKCU "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTKEY}" "Publisher" "Projektteam Dunkle Begleiter"
  WriteRegStr HKCU "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
  WriteRegStr HKCU "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTKEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTKEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${APPNAME}.lnk"
  Delete "$INSTDIR\${EXE}"
  RMDir /r "$INSTDIR\licenses"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTKEY}"
SectionEnd
