; The Windows installer: for the current user, without administrator rights,
; into %LOCALAPPDATA%\Programs\Tessarine, with a Start-menu entry and an
; uninstaller registered with Windows that removes every file it installed.
; /S installs and uninstalls silently.
;   makensis -DVERSION=1.0.0 -DSTAGE=<folder with the files> -DOUTFILE=<setup.exe> tessarine.nsi
; A 64-bit installer for a 64-bit program (and wine64 runs it in the tests).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
Name "Tessarine ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tessarine"
InstallDirRegKey HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessarine" "InstallLocation"
BrandingText "Tessarine ${VERSION}"

!include "MUI2.nsh"
!define MUI_ICON "${STAGE}\..\..\..\build\icons\tessarine.ico"
!define MUI_UNICON "${STAGE}\..\..\..\build\icons\tessarine.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tessarine.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "English"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessarine"

Section "Tessarine"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${STAGE}\tessarine.exe"
  File "${STAGE}\tessarine-export.exe"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\README.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Tessarine.lnk" "$INSTDIR\tessarine.exe" "" "$INSTDIR\tessarine.exe" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tessarine"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Tessarine authors"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tessarine.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Tessarine.lnk"
  Delete "$INSTDIR\tessarine.exe"
  Delete "$INSTDIR\tessarine-export.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Tessarine"
SectionEnd
