; The Windows installer, Zenthor3D-<version>-setup.exe (installer.cmake runs makensis on
; this with VERSION, SCR, CHM, ICON and OUTFILE defined).
;
; It installs for the whole machine: Zenthor3D.scr and ReadMe.chm into the 64-bit System32,
; where the Screen Saver Settings list looks and where "More Info..." finds the help beside
; the program, and the uninstaller into Program Files. It makes Zenthor 3D the current
; user's screen saver and registers one uninstall entry under a fixed key, so installing
; again (the same or another version) replaces the files and keeps that one entry. The
; user's settings (HKCU\Software\Korvello Software) are never touched: a reinstall keeps
; them.
;
; Nothing is half-installed: before anything is written, both files in System32 must be
; free to replace. A file in use (a saver or its settings running, the help open) brings a
; Retry/Cancel box that names it; Cancel, and /S, end with exit code 2 and the old
; installation as it was.
;
; Two builds of the same sources give the same bytes: no file times are stored
; (SetDateSave off) and the stubs, the compressor and the script are fixed.

!ifndef VERSION | SCR | CHM | ICON | OUTFILE
  !error "define VERSION, SCR, CHM, ICON and OUTFILE"
!endif

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
SetDateSave off
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh

!define PRODUCT "Zenthor 3D"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zenthor3D"
!define DESKTOP_KEY "Control Panel\Desktop"
!define EXIT_IN_USE 2

Name "${PRODUCT} ${VERSION}"
Caption "${PRODUCT} ${VERSION} Setup"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 ProductName "${PRODUCT} Screen Saver"
VIAddVersionKey /LANG=1033 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 CompanyName "Korvello Software"
VIAddVersionKey /LANG=1033 FileDescription "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 FileVersion "${VERSION}"
VIAddVersionKey /LANG=1033 LegalCopyright "(C) Korvello Software"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "This installs the ${PRODUCT} screen saver ${VERSION} for every user of this computer and makes it your screen saver.$\r$\n$\r$\nA running copy of the screen saver, its settings or its help must be closed first.$\r$\n$\r$\nClick Next to continue."
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_INSTFILES
; Checked by default; a silent install shows no page and so opens nothing.
!define MUI_FINISHPAGE_TEXT "${PRODUCT} is installed and chosen as your screen saver."
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Open the Screen Saver Settings"
!define MUI_FINISHPAGE_RUN_FUNCTION OpenScreenSaverSettings
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE English

; Waits until the file named by $R0 may be replaced (or does not exist): a Retry/Cancel
; box names a file in use. Cancel, or a silent run, ends here with EXIT_IN_USE, before
; anything was changed. Opening for writing fails for a running program's image and for
; a file another program holds without write sharing, as the help viewer does.
!macro ENSURE_REPLACEABLE un
  Function ${un}EnsureReplaceable
    retry:
      IfFileExists $R0 0 done
      ClearErrors
      FileOpen $R1 $R0 a
      IfErrors 0 free
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$R0 is in use.$\r$\n$\r$\nClose the ${PRODUCT} screen saver, its settings and its help, then click Retry. Cancel leaves everything as it is." /SD IDCANCEL IDRETRY retry
      DetailPrint "$R0 is in use: nothing was changed."
      SetErrorLevel ${EXIT_IN_USE}
      Quit
    free:
      FileClose $R1
    done:
  FunctionEnd
!macroend
!insertmacro ENSURE_REPLACEABLE ""
!insertmacro ENSURE_REPLACEABLE "un."

; The size of the file named by $R0 in bytes, added to $R2.
Function AddFileSize
  ClearErrors
  FileOpen $R1 $R0 r
  IfErrors done
  FileSeek $R1 0 END $R3
  FileClose $R1
  IntOp $R2 $R2 + $R3
  done:
FunctionEnd

Function OpenScreenSaverSettings
  Exec '"$SYSDIR\control.exe" desk.cpl,,@screensaver'
FunctionEnd

Section "Zenthor 3D"
  SetRegView 64
  SetShellVarContext all
  StrCpy $R0 "$SYSDIR\Zenthor3D.scr"
  Call EnsureReplaceable
  StrCpy $R0 "$SYSDIR\ReadMe.chm"
  Call EnsureReplaceable

  AllowSkipFiles off
  SetOverwrite on
  SetOutPath "$SYSDIR"
  File "/oname=Zenthor3D.scr" "${SCR}"
  File "/oname=ReadMe.chm" "${CHM}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  StrCpy $R2 0
  StrCpy $R0 "$SYSDIR\Zenthor3D.scr"
  Call AddFileSize
  StrCpy $R0 "$SYSDIR\ReadMe.chm"
  Call AddFileSize
  StrCpy $R0 "$INSTDIR\Uninstall.exe"
  Call AddFileSize
  IntOp $R2 $R2 + 1023
  IntOp $R2 $R2 / 1024

  ; The entry last, once everything it points at is in place.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} Screen Saver"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Korvello Software"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$SYSDIR\Zenthor3D.scr,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $R2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  ; As the .scr's own Install command does: the current user's screen saver.
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$SYSDIR\Zenthor3D.scr"
SectionEnd

Section "Uninstall"
  SetRegView 64
  SetShellVarContext all
  StrCpy $R0 "$SYSDIR\Zenthor3D.scr"
  Call un.EnsureReplaceable
  StrCpy $R0 "$SYSDIR\ReadMe.chm"
  Call un.EnsureReplaceable

  ; The screen saver setting is cleared only while it still names our program, in its
  ; long or its short form (the system's own Install writes the short one).
  GetFullPathName /SHORT $R4 "$SYSDIR\Zenthor3D.scr"
  ReadRegStr $R5 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  StrCpy $R6 0
  ${If} $R5 == "$SYSDIR\Zenthor3D.scr"
    StrCpy $R6 1
  ${ElseIf} $R4 != ""
  ${AndIf} $R5 == $R4
    StrCpy $R6 1
  ${EndIf}
  ${If} $R6 == 1
    DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${EndIf}

  Delete "$SYSDIR\Zenthor3D.scr"
  Delete "$SYSDIR\ReadMe.chm"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
