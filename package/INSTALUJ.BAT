@echo off
rem Installs Ranoslov from the folder this file lies in, wherever it is
rem started from: the installer takes its files from the current folder.
rem Opened inside the zip, Explorer extracts only this file: then say that
rem the package must be unpacked first, and wait for a key so that the
rem window stays. No diacritics: cmd shows these bytes in the console's code
rem page, which differs from system to system.
if exist "%~dp0INSTALL.EXE" goto install
echo.
echo Ranoslov nelze instalovat primo z archivu ZIP.
echo.
echo Nejprve archiv cely rozbalte: kliknete na nej pravym tlacitkem mysi,
echo zvolte Extrahovat vse a potom spustte INSTALUJ.BAT z rozbalene slozky.
echo.
pause
exit /b 1
:install
pushd "%~dp0"
rem ".\" also where the system searches no current folder for programs.
.\INSTALL.EXE /INSTALL
popd
