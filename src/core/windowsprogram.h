#pragma once

// The game is a Windows program. Elsewhere the system starts it only when the kernel has been told
// to hand such files to a handler (binfmt_misc, as wine's binfmt set-up registers one); otherwise
// the start fails with "Exec format error" and the launcher starts it through wine instead.

#include <QString>

// Where Linux shows the handlers registered with binfmt_misc, when that is mounted.
inline constexpr char binfmtMiscFolder[] = "/proc/sys/fs/binfmt_misc";

// Whether the file at `path` is a Windows (or DOS) executable: a regular file whose first two bytes
// are the "MZ" header.
bool isWindowsExecutable(const QString &path);

// Whether the kernel hands the file at `path` to a registered handler: `binfmtFolder` (a mounted
// binfmt_misc, normally binfmtMiscFolder) says "enabled" in its status and holds an enabled entry
// that matches the file as the kernel matches it, by its magic bytes (under the entry's mask, at
// its offset) or by the extension of `path`. False when the folder is missing or unreadable.
bool hasBinfmtHandler(const QString &path, const QString &binfmtFolder);

// Whether the program at `path` has to be started through wine here: a Windows executable that the
// system cannot start itself. Never on Windows.
bool needsWine(const QString &path, const QString &binfmtFolder = QLatin1String(binfmtMiscFolder));

// The wine that starts Windows programs, as an absolute path: the program that the environment
// variable WINE names (a path, or a name looked up on PATH), as wine's own tools take it, else
// `wine` on PATH. Empty when there is none (also when WINE names a program that is not there: the
// user chose that one).
QString findWine();

// The wine prefix that a Windows program in `folder` belongs to: the nearest folder above `folder`
// that is a prefix (it holds "drive_c" and "system.reg") and on one of whose drives `folder` lies,
// as wine finds a program's drive: below its "drive_c" or a drive that a link in its "dosdevices"
// makes ("d:" -> a folder; relative links read from there), along the path as written or with
// its links resolved. So a game folder reached through a link into a prefix, or through a
// drive's link out of one, finds it. A drive that holds the prefix itself, such as z: for the
// root, does not count: through it wine reaches every folder of the system. Empty when `folder`
// lies in no prefix or is not a folder; otherwise the prefix's path as it was found.
QString winePrefixHolding(const QString &folder);
