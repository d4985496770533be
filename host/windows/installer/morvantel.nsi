; The Windows installer of the program, made by scripts/build-installer (makensis -DAJUSTES=<file>), which writes
; the settings (product, company, version, icon, output) and the lists of files to copy and to remove.
; Per user, without administrator rights, into the user's programs folder; the data (the database in Documents,
; the secure store in the user's application data) is never touched.
; 64-bit, as the program: it also runs where only a 64-bit wine is (the tests).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "${AJUSTES}"
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define CLAVE_DESINSTALAR "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCTO}"
!define DESINSTALADOR "desinstalar.exe"
; The class of the host's window (host/windows/win32_window.h): while one exists, the program is open.
!define CLASE_DE_VENTANA "RUNNER_WIN32_WINDOW"

Name "${PRODUCTO}"
OutFile "${SALIDA}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCTO}"
; Over an earlier installation, in its folder.
InstallDirRegKey HKCU "${CLAVE_DESINSTALAR}" "InstallLocation"
BrandingText "${PRODUCTO} ${VERSION}"

!define MUI_ICON "${ICONO}"
!define MUI_UNICON "${ICONO}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\quelvora.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; Spanish as written in Latin America ("computadora"), the closest of NSIS's to Argentina's.
!insertmacro MUI_LANGUAGE "SpanishInternational"

; The same keys as quelvora.exe's version block, which has no copyright line.
!pragma warning disable 9100
VIProductVersion "${VERSION_NUMEROS}"
VIFileVersion "${VERSION_NUMEROS}"
VIAddVersionKey /LANG=${LANG_SPANISHINTERNATIONAL} "ProductName" "${PRODUCTO}"
VIAddVersionKey /LANG=${LANG_SPANISHINTERNATIONAL} "CompanyName" "${EMPRESA}"
VIAddVersionKey /LANG=${LANG_SPANISHINTERNATIONAL} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISHINTERNATIONAL} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISHINTERNATIONAL} "FileDescription" "Instalación de ${PRODUCTO}"

; Files in use cannot be replaced or removed: while the program is open, the person closes it and retries, or
; the installer or uninstaller stops (silent: at once, exit code 2).
!macro SIN_PROGRAMA_ABIERTO un
Function ${un}sinProgramaAbierto
  ${Do}
    FindWindow $0 "${CLASE_DE_VENTANA}"
    ${If} $0 = 0
      Return
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Cerrá ${PRODUCTO} antes de continuar." /SD IDCANCEL IDRETRY otraVez
    SetErrorLevel 2
    Quit
    otraVez:
  ${Loop}
FunctionEnd
!macroend
!insertmacro SIN_PROGRAMA_ABIERTO ""
!insertmacro SIN_PROGRAMA_ABIERTO "un."

Function .onInit
  Call sinProgramaAbierto
FunctionEnd

Section
  ; Opened while the pages were shown.
  Call sinProgramaAbierto
  ; An earlier version's files go first, through its own uninstaller, which lists them; run in place, it waits.
  ${If} ${FileExists} "$INSTDIR\${DESINSTALADOR}"
    ExecWait '"$INSTDIR\${DESINSTALADOR}" /S _?=$INSTDIR' $0
    ${If} $0 <> 0
      MessageBox MB_OK|MB_ICONSTOP "No se pudo quitar la versión anterior de ${PRODUCTO}." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${EndIf}

  !include "${ARCHIVOS}"
  WriteUninstaller "$INSTDIR\${DESINSTALADOR}"

  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\${PRODUCTO}.lnk" "$INSTDIR\quelvora.exe"
  CreateShortcut "$DESKTOP\${PRODUCTO}.lnk" "$INSTDIR\quelvora.exe"

  WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "DisplayName" "${PRODUCTO}"
  WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "Publisher" "${EMPRESA}"
  WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "DisplayIcon" "$INSTDIR\quelvora.exe,0"
  WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "UninstallString" '"$INSTDIR\${DESINSTALADOR}"'
  WriteRegStr HKCU "${CLAVE_DESINSTALAR}" "QuietUninstallString" '"$INSTDIR\${DESINSTALADOR}" /S'
  WriteRegDWORD HKCU "${CLAVE_DESINSTALAR}" "NoModify" 1
  WriteRegDWORD HKCU "${CLAVE_DESINSTALAR}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${CLAVE_DESINSTALAR}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  Call un.sinProgramaAbierto
FunctionEnd

Section "Uninstall"
  Call un.sinProgramaAbierto
  !include "${QUITAR}"
  Delete "$INSTDIR\${DESINSTALADOR}"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCTO}.lnk"
  Delete "$DESKTOP\${PRODUCTO}.lnk"
  DeleteRegKey HKCU "${CLAVE_DESINSTALAR}"
SectionEnd

; The local database (sales not yet synchronised, the register, customers) stays in Documents.
Function un.onUninstSuccess
  MessageBox MB_OK|MB_ICONINFORMATION "Se quitó ${PRODUCTO}. Los datos de este equipo (ventas sin sincronizar, caja, clientes) quedan en $DOCUMENTS." /SD IDOK
FunctionEnd
