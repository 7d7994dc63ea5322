<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Tallowick - Official Launcher</source>
        <translation>Tallowick - Lanceur Officiel</translation>
    </message>
    <message>
        <source>Copyright &amp;copy; 2026 The Tallowick developers</source>
        <translation>Copyright &amp;copy; 2026 Les développeurs de Tallowick</translation>
    </message>
    <message>
        <source>Free software under the MIT License</source>
        <translation>Logiciel libre sous licence MIT</translation>
    </message>
    <message>
        <source>Icons from : &lt;a href=&quot;https://tallowick.org/&quot;&gt;the Tallowick developers&lt;/a&gt;</source>
        <translation>Icones de : &lt;a href=&quot;https://tallowick.org/&quot;&gt;les développeurs de Tallowick&lt;/a&gt;</translation>
    </message>
</context>
<context>
    <name>EditModsDialog</name>
    <message>
        <source>Edit mods</source>
        <translation>Éditer les mods</translation>
    </message>
    <message>
        <source>Add a mod</source>
        <translation>Ajouter un mod</translation>
    </message>
    <message>
        <source>Remove this mod</source>
        <translation>Retirer ce mod</translation>
    </message>
    <message>
        <source>Go up</source>
        <translation>Monter</translation>
    </message>
    <message>
        <source>Go down</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <source>Highest : lowest priority </source>
        <translation>Priorité décroissante</translation>
    </message>
    <message>
        <source>Choose a folder mod</source>
        <translation>Choisissez un dossier de mod</translation>
    </message>
    <message>
        <source>Mods to use, highest priority first</source>
        <translation>Mods à utiliser, par priorité décroissante</translation>
    </message>
    <message>
        <source>Mod not added</source>
        <translation>Mod non ajouté</translation>
    </message>
    <message>
        <source>The path of a mod cannot hold &quot;;&quot;: it separates the mods in the settings and on the game&apos;s command line.</source>
        <translation>Le chemin d&apos;un mod ne peut pas contenir « ; » : ce caractère sépare les mods dans les réglages et sur la ligne de commande du jeu.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Tallowick - Official Launcher</source>
        <translation>Tallowick - Lanceur Officiel</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>À propos de Qt</translation>
    </message>
    <message>
        <source>Français</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>English</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Emplacement</translation>
    </message>
    <message>
        <source>Level file :</source>
        <translation>Fichier de niveau :</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Launch the level editor</source>
        <translation>Lancer l&apos;éditeur de niveau</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Éditeur</translation>
    </message>
    <message>
        <source>Launch the game</source>
        <translation>Lancer le jeu</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Jeu</translation>
    </message>
    <message>
        <source>Game Settings</source>
        <translation>Options de jeu</translation>
    </message>
    <message>
        <source>Set number of...</source>
        <translation>Fixer le nombre de...</translation>
    </message>
    <message>
        <source>cats :</source>
        <translation>chats :</translation>
    </message>
    <message>
        <source>random walls :</source>
        <translation>murs aléatoires :</translation>
    </message>
    <message>
        <source>lives (player)</source>
        <translation>vies (joueur)</translation>
    </message>
    <message>
        <source>Editor Settings</source>
        <translation>Options de l&apos;éditeur</translation>
    </message>
    <message>
        <source>Start with an empty level</source>
        <translation>Commencer avec un niveau vide</translation>
    </message>
    <message>
        <source>Empty level</source>
        <translation>Niveau vide</translation>
    </message>
    <message>
        <source>Horizontal size (width)</source>
        <translation>Taille horizontale (largeur)</translation>
    </message>
    <message>
        <source>Vertical size (height)</source>
        <translation>Taille verticale (hauteur)</translation>
    </message>
    <message>
        <source>X size</source>
        <translation>Taille X</translation>
    </message>
    <message>
        <source>Y size</source>
        <translation>Taille Y</translation>
    </message>
    <message>
        <source>WARNING : can be dangerous, caution when it is enabled</source>
        <translation>ATTENTION : peut être dangereux, soyez prudent quand cette option est activée</translation>
    </message>
    <message>
        <source>No warning at save</source>
        <translation>Pas d&apos;avertissement à la sauvegarde</translation>
    </message>
    <message>
        <source>+ See game settings</source>
        <translation>+ Voir les options de jeu</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Global Settings</source>
        <translation>Options globales</translation>
    </message>
    <message>
        <source>FPS number will be print (F12 to toggle in game)</source>
        <translation>Le nombre d&apos;IPS sera affiché (F12 pour changer en jeu)</translation>
    </message>
    <message>
        <source>Debug mode</source>
        <translation>Mode &apos;debug&apos;</translation>
    </message>
    <message>
        <source>Wait for vertical synchronisation</source>
        <translation>Attendre la synchronisation verticale</translation>
    </message>
    <message>
        <source>Enable V.Sync.</source>
        <translation>Activer la Sync.Verticale</translation>
    </message>
    <message>
        <source>The window will expand to adjust to the level size (limited by screen&apos;s resolution)</source>
        <translation>La fenêtre va s&apos;étendre pour s&apos;adapter à la taille du niveau (limité par la résolution de l&apos;écran)</translation>
    </message>
    <message>
        <source>Adjust window size</source>
        <translation>Ajuster la taille de la fenêtre</translation>
    </message>
    <message>
        <source>This will limit the FPS (0 = no limit)</source>
        <translation>Cela limitera le nombre d&apos;IPS  (0 = pas de limite)</translation>
    </message>
    <message>
        <source>Set FPS  limit :</source>
        <translation>Limiter les IPS :</translation>
    </message>
    <message>
        <source>Edit mods to use</source>
        <translation>Choisir les mods à utiliser</translation>
    </message>
    <message>
        <source>Use this LES description file</source>
        <translation>Utiliser ce fichier de description de &apos;LES&apos;</translation>
    </message>
    <message>
        <source>Use LES file</source>
        <translation>Utiliser un fichier &apos;LES&apos;</translation>
    </message>
    <message>
        <source>Launcher</source>
        <translation>Lanceur</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>Choose a level file</source>
        <translation>Choisissez un fichier de niveau</translation>
    </message>
    <message>
        <source>Choose the game main folder</source>
        <translation>Choisissez le dossier principal du jeu</translation>
    </message>
    <message>
        <source>Level file</source>
        <translation>Fichier de niveau</translation>
    </message>
    <message>
        <source>Choose a LES file</source>
        <translation>Choisissez un fichier &apos;LES&apos;</translation>
    </message>
    <message>
        <source>LES file</source>
        <translation>Fichier &apos;LES&apos;</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Tous les fichiers</translation>
    </message>
    <message>
        <source>Game launching error</source>
        <translation>Erreur de lancement du jeu</translation>
    </message>
    <message>
        <source>Failed to launch the game, please check the game location</source>
        <translation>Impossible de lancer le jeu, veuillez vérifier l&apos;emplacement du jeu</translation>
    </message>
    <message>
        <source>Cannot found : </source>
        <translation>Impossible de trouver :</translation>
    </message>
    <message>
        <source>Settings not saved</source>
        <translation>Réglages non enregistrés</translation>
    </message>
    <message>
        <source>The choices of this run could not be saved to %1.</source>
        <translation>Les choix de cette session n&apos;ont pas pu être enregistrés dans %1.</translation>
    </message>
    <message>
        <source>Copy command line</source>
        <translation>Copier la ligne de commande</translation>
    </message>
    <message>
        <source>Save as script…</source>
        <translation>Enregistrer comme script…</translation>
    </message>
    <message>
        <source>Script not saved</source>
        <translation>Script non enregistré</translation>
    </message>
    <message>
        <source>A batch file cannot carry an argument that holds a line break.</source>
        <translation>Un fichier de commandes ne peut pas porter un argument qui contient un saut de ligne.</translation>
    </message>
    <message>
        <source>Batch file</source>
        <translation>Fichier de commandes</translation>
    </message>
    <message>
        <source>Shell script</source>
        <translation>Script shell</translation>
    </message>
    <message>
        <source>Save the command line as a script</source>
        <translation>Enregistrer la ligne de commande comme script</translation>
    </message>
    <message>
        <source>The script could not be written to %1.</source>
        <translation>Le script n&apos;a pas pu être écrit dans %1.</translation>
    </message>
    <message>
        <source>Reason : </source>
        <translation>Raison : </translation>
    </message>
    <message>
        <source>Number of cats</source>
        <translation>Nombre de chats</translation>
    </message>
    <message>
        <source>Number of random walls</source>
        <translation>Nombre de murs aléatoires</translation>
    </message>
    <message>
        <source>Number of lives (player)</source>
        <translation>Nombre de vies (joueur)</translation>
    </message>
    <message>
        <source>Frames per second at most</source>
        <translation>Images par seconde au plus</translation>
    </message>
    <message>
        <source>It is not a regular file, and was left as it is.</source>
        <translation>Ce n&apos;est pas un fichier ordinaire ; il a été laissé tel quel.</translation>
    </message>
    <message>
        <source>Its lock file is not a regular file, and was left as it is.</source>
        <translation>Son fichier de verrou n&apos;est pas un fichier ordinaire ; il a été laissé tel quel.</translation>
    </message>
    <message>
        <source>Another program kept it locked.</source>
        <translation>Un autre programme le gardait verrouillé.</translation>
    </message>
    <message>
        <source>The file is read-only.</source>
        <translation>Le fichier est en lecture seule.</translation>
    </message>
    <message>
        <source>Its folder is read-only.</source>
        <translation>Son dossier est en lecture seule.</translation>
    </message>
    <message>
        <source>It could not be written in full (is the disk full?).</source>
        <translation>Il n&apos;a pas pu être écrit en entier (le disque est-il plein ?).</translation>
    </message>
    <message>
        <source>This is a Windows program: install wine to start it.</source>
        <translation>C&apos;est un programme Windows : installez wine pour le lancer.</translation>
    </message>
    <message>
        <source>the mods list is too long for the system: %1 bytes, where one argument can hold at most %2.</source>
        <translation>la liste des mods est trop longue pour le système : %1 octets, alors qu&apos;un argument en contient au plus %2.</translation>
    </message>
    <message>
        <source>an argument is too long for the system: %1 bytes, where one argument can hold at most %2.</source>
        <translation>un argument est trop long pour le système : %1 octets, alors qu&apos;un argument en contient au plus %2.</translation>
    </message>
    <message>
        <source>the mods list makes the command line too long for the system: %1 characters, where it can hold at most %2.</source>
        <translation>la liste des mods rend la ligne de commande trop longue pour le système : %1 caractères, alors qu&apos;elle en contient au plus %2.</translation>
    </message>
    <message>
        <source>the command line is too long for the system: %1 characters, where it can hold at most %2.</source>
        <translation>la ligne de commande est trop longue pour le système : %1 caractères, alors qu&apos;elle en contient au plus %2.</translation>
    </message>
    <message>
        <source>the mods list makes the command line too long for the system: %1 bytes, where it can hold at most %2.</source>
        <translation>la liste des mods rend la ligne de commande trop longue pour le système : %1 octets, alors qu&apos;elle en contient au plus %2.</translation>
    </message>
    <message>
        <source>the command line is too long for the system: %1 bytes, where it can hold at most %2.</source>
        <translation>la ligne de commande est trop longue pour le système : %1 octets, alors qu&apos;elle en contient au plus %2.</translation>
    </message>
    <message>
        <source>Its copy %1 could not be made, and it was left as it is.</source>
        <translation>Sa copie %1 n&apos;a pas pu être faite ; il a été laissé tel quel.</translation>
    </message>
    <message>
        <source>the text after an unquoted &quot;;&quot; is taken as a comment</source>
        <translation>le texte après un « ; » hors guillemets est lu comme un commentaire</translation>
    </message>
    <message>
        <source>a backslash starts an escape sequence</source>
        <translation>une barre oblique inverse commence une séquence d&apos;échappement</translation>
    </message>
    <message>
        <source>bytes that are not UTF-8 are lost</source>
        <translation>les octets qui ne sont pas de l&apos;UTF-8 sont perdus</translation>
    </message>
    <message>
        <source>Line %1, %2: read as &quot;%3&quot; (%4).</source>
        <translation>Ligne %1, %2 : lu comme « %3 » (%4).</translation>
    </message>
    <message>
        <source>Settings written by hand</source>
        <translation>Réglages écrits à la main</translation>
    </message>
    <message>
        <source>Some lines of %1 do not read as they were written, and the launcher uses them as read. Before its first save it keeps the file as it is now as %2.</source>
        <translation>Certaines lignes de %1 ne se lisent pas comme elles ont été écrites, et le lanceur les utilise telles qu&apos;elles sont lues. Avant sa première sauvegarde, il garde le fichier tel qu&apos;il est maintenant sous le nom %2.</translation>
    </message>
    <message>
        <source>No game folder is chosen: choose it with %1.</source>
        <translation>Aucun dossier du jeu n&apos;est choisi : choisissez-le avec %1.</translation>
    </message>
    <message>
        <source>The game folder %1 is not there: choose it with %2.</source>
        <translation>Le dossier du jeu %1 est introuvable : choisissez-le avec %2.</translation>
    </message>
    <message>
        <source>No level file is chosen.</source>
        <translation>Aucun fichier de niveau n&apos;est choisi.</translation>
    </message>
    <message>
        <source>The level file %1 is not there.</source>
        <translation>Le fichier de niveau %1 est introuvable.</translation>
    </message>
    <message>
        <source>Shift+F10 opens its menu: copy the command line, or save it as a script.</source>
        <translation>Maj+F10 ouvre son menu : copier la ligne de commande, ou l&apos;enregistrer comme script.</translation>
    </message>
    <message>
        <source>Starts %1.</source>
        <translation>Démarre %1.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
</context>
</TS>
