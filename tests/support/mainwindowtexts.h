/*
 * Pairs each user-visible string of one window with the object and the property that hold it, once
 * per language, as plain constant data. A test can walk the table, find the object by its name,
 * read the property and compare it with the column of the current language. The object and
 * property together identify a row, since one object can have several, such as "editorButton" with
 * its tool tip and its text. The table is an inline constant, so several test sources can include
 * it without clashing definitions, and its length follows from its rows.
 */
#pragma once

// Every text that the main window shows, in English and in French, for the tests of the form and
// of the language switch.

struct ShownText
{
    // The four fields are filled by position and share one type, so the compiler does not notice
    // two swapped strings in a row. They point to string literals, which live as long as the
    // program and are not to be freed.
    const char *object;
    // Decides where the text is read: a window has "windowTitle", a menu or group box "title", an
    // action or button "text". The "shortcut" of a QAction is a QKeySequence and not a string, so
    // it has to be converted before it is compared.
    const char *property;
    // The expected text to the letter, including its spacing: "Set FPS  limit :" has two spaces
    // before "limit".
    const char *english;
    // Can equal the English text, as for "..." and "?", so a language switch does not change each
    // row. Accented letters take more than one byte in UTF-8, so the bytes must be decoded before
    // they are compared with a QString.
    const char *french;
};

// Every text that the main window shows. "English", "Français" and the Quit shortcut have no
// French form and read the same in both languages.
inline const ShownText mainWindowShownTexts[] = {
    {"MainWindow", "windowTitle", "Tallowick - Official Launcher", "Tallowick - Lanceur Officiel"},
    {"menuFile", "title", "Launcher", "Lanceur"},
    {"menuGame", "title", "Game", "Jeu"},
    {"menuLanguage", "title", "Language", "Langue"},
    {"menu", "title", "?", "?"},
    {"actionQuit", "text", "Quit", "Quitter"},
    {"actionQuit", "shortcut", "Ctrl+Q", "Ctrl+Q"},
    {"actionAbout", "text", "About", "À propos"},
    {"actionAboutQt", "text", "About Qt", "À propos de Qt"},
    {"actionFrench", "text", "Français", "Français"},
    {"actionEnglish", "text", "English", "English"},
    {"actionLocation", "text", "Location", "Emplacement"},
    {"label_2", "text", "Level file :", "Fichier de niveau :"},
    {"browseButton", "text", "...", "..."},
    {"editorButton", "toolTip", "Launch the level editor", "Lancer l'éditeur de niveau"},
    {"editorButton", "text", "Editor", "Éditeur"},
    {"gameButton", "toolTip", "Launch the game", "Lancer le jeu"},
    {"gameButton", "text", "Game", "Jeu"},
    {"groupBox", "title", "Game Settings", "Options de jeu"},
    {"label_3", "text", "Set number of...", "Fixer le nombre de..."},
    {"defineCatsNumberBox", "text", "cats :", "chats :"},
    {"defineRWNumberBox", "text", "random walls :", "murs aléatoires :"},
    {"defineLivesNumberBox", "text", "lives (player)", "vies (joueur)"},
    {"groupBox_2", "title", "Editor Settings", "Options de l'éditeur"},
    {"emptyLevelBox", "toolTip", "Start with an empty level", "Commencer avec un niveau vide"},
    {"emptyLevelBox", "text", "Empty level", "Niveau vide"},
    {"levelXSpinBox", "toolTip", "Horizontal size (width)", "Taille horizontale (largeur)"},
    {"levelYSpinBox", "toolTip", "Vertical size (height)", "Taille verticale (hauteur)"},
    {"label_4", "text", "X size", "Taille X"},
    {"label_5", "text", "Y size", "Taille Y"},
    {"noWarningAtSaveBox", "toolTip", "WARNING : can be dangerous, caution when it is enabled",
     "ATTENTION : peut être dangereux, soyez prudent quand cette option est activée"},
    {"noWarningAtSaveBox", "text", "No warning at save", "Pas d'avertissement à la sauvegarde"},
    {"label_6", "text", "+ See game settings", "+ Voir les options de jeu"},
    {"resetButton", "text", "Reset", "Réinitialiser"},
    {"groupBox_3", "title", "Global Settings", "Options globales"},
    {"browseLesButton", "text", "...", "..."},
    {"debugModeBox", "toolTip", "FPS number will be print (F12 to toggle in game)",
     "Le nombre d'IPS sera affiché (F12 pour changer en jeu)"},
    {"debugModeBox", "text", "Debug mode", "Mode 'debug'"},
    {"enableVSyncBox", "toolTip", "Wait for vertical synchronisation",
     "Attendre la synchronisation verticale"},
    {"enableVSyncBox", "text", "Enable V.Sync.", "Activer la Sync.Verticale"},
    {"adjustWindowSizeBox", "toolTip",
     "The window will expand to adjust to the level size (limited by screen's resolution)",
     "La fenêtre va s'étendre pour s'adapter à la taille du niveau (limité par la résolution de "
     "l'écran)"},
    {"adjustWindowSizeBox", "text", "Adjust window size", "Ajuster la taille de la fenêtre"},
    {"defineFpsLimitBox", "toolTip", "This will limit the FPS (0 = no limit)",
     "Cela limitera le nombre d'IPS  (0 = pas de limite)"},
    {"defineFpsLimitBox", "text", "Set FPS  limit :", "Limiter les IPS :"},
    {"editModsButton", "text", "Edit mods to use", "Choisir les mods à utiliser"},
    {"useLesBox", "toolTip", "Use this LES description file",
     "Utiliser ce fichier de description de 'LES'"},
    {"useLesBox", "text", "Use LES file", "Utiliser un fichier 'LES'"},
};
