/*
 * Turns shellpin's command line into Options. Each argument beginning with '-' or '/' picks a
 * field by its second letter, ignoring case, and the text from its fourth character on becomes
 * that field's value. Arguments without such a prefix are skipped. kUsage holds the help text for
 * the same five letters.
 */
#include "ShellPinOptions.h"

#include <cctype>
#include <cstring>

namespace shellpin {

bool ParseOptions(int argc, const char* const* argv, Options& opts) {
    // At least two arguments after the program name are needed.
    if (argc < 3) return false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] != '-' && arg[0] != '/') continue;
        std::string* value = nullptr;
        // An argument of only "-" reaches here with its terminating zero, which falls to default
        // and refuses the whole line.
        switch (std::tolower(static_cast<unsigned char>(arg[1]))) {
        case 'a':
            value = &opts.arguments;
            break;
        case 'i':
            value = &opts.icon;
            break;
        case 'q':
            value = &opts.target;
            break;
        case 'w':
            value = &opts.workDir;
            break;
        case 'z':
            value = &opts.shortcut;
            break;
        default:
            return false;
        }
        // The third character (":" as the usage writes it) is skipped whatever it is.
        if (std::strlen(arg) <= 3) continue;
        // An overlong value refuses the whole line, and fields set by earlier arguments stay set
        // in opts.
        if (std::strlen(arg + 3) > kMaxValue) return false;
        *value = arg + 3;
    }
    // A repeated option keeps the value of its last occurrence.
    return true;
}

// German help text, whose examples use the letters q, z, i, a and w as parsed above.
const char* const kUsage =
    "shellpin - legt Verknuepfungen fuer die Sorvanta-Station an\n"
    "Stationswerkzeuge, Version 2.1\n"
    "\nAufruf: shellpin -q:Quelldatei -z:Ziel [-i:Icon] [-a:Argumente] [-w:WorkDir] \n\n"
    "\tQuelldatei\tDatei incl. absolutem Pfad, auf die eine Verknuepfung\n\t\t\terzeugt werden soll.\n"
    "\tZiel\t\tOrt, an dem die Verknuepfung erzeugt wird.\n"
    "\tIcon\t\tPfad\\Name zur Icon-Datei (.ico) fuer die Verknuepfung.\n\n"
    "\tArgumente\tParameter fuer Quelldatei.\n\n"
    "\tWorkDir\t\tFuellt \"Ausfuehren in..\".\n\n"
    "Beispiel 1:\nshellpin -q:g:\\PDFs\\Start.pdf -z:d:\\Start.lnk -i:d:\\icons\\pdf.ico\n"
    "Erzeugt eine Verknuepfung in Laufwerk d:\\ mit Ziel auf die Datei\nStart.pdf in g:\\PDFs\\. Die "
    "Verknuepfung erhaelt hierbei das Icon\n"
    "\"pdf.ico\" aus d:\\icons\\\n\n"
    "Beispiel 2:\nshellpin -q:\"\\\\%PDC%\\Gemeinsame Ablage\\Inhalt.pdf\" "
    "-z:\"%USERPROFILE%\\desktop\\Ablage.lnk\"\n"
    "Erzeugt eine Verknuepfung auf dem Desktop des aktuellen Users.\n"
    "Die Verknuepfung erhaelt den Namen \"Ablage\" und verweist auf das\n"
    "Dokument \"Inhalt.pdf\" im Ordner \"Gemeinsame Ablage\" des PDC.\n\n"
    "Beispiel 3:\nshellpin -q:c:\\windows\\notepad.exe -a:c:\\boot.ini -z:c:\\temp\\BootIni.lnk "
    "-w:c:\\Windows\n"
    "Erzeugt eine Verknuepfung in \"C:\\Temp\".\n"
    "Die Verknuepfung erhaelt den Namen \"BootIni\" und verweist auf Notepad.exe\n"
    "Das Feld \"Ausfuehren in\" der Verknuepfung erhaelt den Wert C:\\Windows\n"
    "Notepad bekommt als Startparameter die Datei \"C:\\Boot.ini\" uebergeben.\n\n"
    "Argumente, welche Leerzeichen enthalten, sind wie in den Beispielen in \" \"\n"
    "zu setzen.\n\n"
    "Schliesst das Quellfile mit einem \\ ab, so wird die \n"
    "Verknuepfung auf einen Ordner erstellt.\n"
    "Existiert dieser Ordner nicht, wird er angelegt.\n\n";

} // namespace shellpin
