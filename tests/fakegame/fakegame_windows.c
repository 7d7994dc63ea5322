/* Stands in for the game on Windows: a plain C program, like the game, that takes its arguments
 * from the C runtime. Started under the game's name, it records the raw command line the system
 * handed it, the folder it runs in, its own path and the argument list the C runtime split from
 * that line, as one JSON file (UTF-8) per start in the folder named by the environment variable
 * TALLOWICK_FAKE_GAME_RECORDS. A folder given as a Unix path ("/tmp/x", from a test on Linux that
 * starts this program through wine) is read on wine's drive Z:, which is the Unix root. */

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

/* A growing UTF-8 text. */
struct text
{
    char *data;
    size_t size;
    size_t capacity;
};

static void append(struct text *text, const char *bytes, size_t count)
{
    if (text->size + count + 1 > text->capacity) {
        size_t capacity = text->capacity ? text->capacity : 256;
        while (text->size + count + 1 > capacity)
            capacity *= 2;
        char *data = realloc(text->data, capacity);
        if (!data)
            exit(3);
        text->data = data;
        text->capacity = capacity;
    }
    memcpy(text->data + text->size, bytes, count);
    text->size += count;
    text->data[text->size] = '\0';
}

static void appendString(struct text *text, const char *string)
{
    append(text, string, strlen(string));
}

/* `value` as a JSON string: UTF-16 turned into UTF-8, with quotes, backslashes and control
 * characters escaped. */
static void appendJsonString(struct text *text, const wchar_t *value)
{
    appendString(text, "\"");
    for (const wchar_t *c = value; *c; ++c) {
        if (*c == L'"' || *c == L'\\') {
            const char escaped[2] = {'\\', (char)*c};
            append(text, escaped, 2);
        } else if (*c < 0x20) {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\u%04x", (unsigned)*c);
            appendString(text, escaped);
        } else {
            /* A surrogate pair converts as one character. */
            const int units =
                (*c >= 0xD800 && *c <= 0xDBFF && c[1] >= 0xDC00 && c[1] <= 0xDFFF) ? 2 : 1;
            char utf8[8];
            const int bytes =
                WideCharToMultiByte(CP_UTF8, 0, c, units, utf8, sizeof utf8, NULL, NULL);
            if (bytes <= 0)
                exit(3);
            append(text, utf8, (size_t)bytes);
            c += units - 1;
        }
    }
    appendString(text, "\"");
}

/* A value of the system that comes as "fill a buffer of this size": the current folder, the
 * program's path. Freed by the caller. */
static wchar_t *currentDirectory(void)
{
    const DWORD size = GetCurrentDirectoryW(0, NULL);
    wchar_t *buffer = calloc(size + 1, sizeof(wchar_t));
    if (!buffer || GetCurrentDirectoryW(size + 1, buffer) == 0)
        exit(3);
    return buffer;
}

static wchar_t *programPath(void)
{
    for (DWORD size = MAX_PATH;; size *= 2) {
        wchar_t *buffer = calloc(size, sizeof(wchar_t));
        if (!buffer)
            exit(3);
        const DWORD length = GetModuleFileNameW(NULL, buffer, size);
        if (length == 0)
            exit(3);
        if (length < size)
            return buffer;
        free(buffer);
    }
}

int wmain(int argc, wchar_t **argv)
{
    const wchar_t *recordsVariable = _wgetenv(L"TALLOWICK_FAKE_GAME_RECORDS");
    if (!recordsVariable || !*recordsVariable)
        return 2;
    const size_t folderLength = wcslen(recordsVariable) + 3;
    wchar_t *folder = calloc(folderLength, sizeof(wchar_t));
    if (!folder)
        return 3;
    swprintf(folder, folderLength, L"%ls%ls", recordsVariable[0] == L'/' ? L"Z:" : L"",
             recordsVariable);

    struct text record = {NULL, 0, 0};
    wchar_t *directory = currentDirectory();
    wchar_t *program = programPath();
    appendString(&record, "{\n    \"commandLine\": ");
    appendJsonString(&record, GetCommandLineW());
    appendString(&record, ",\n    \"workingDirectory\": ");
    appendJsonString(&record, directory);
    appendString(&record, ",\n    \"program\": ");
    appendJsonString(&record, program);
    appendString(&record, ",\n    \"arguments\": [");
    for (int i = 1; i < argc; ++i) {
        appendString(&record, i > 1 ? ",\n        " : "\n        ");
        appendJsonString(&record, argv[i]);
    }
    appendString(&record, argc > 1 ? "\n    ]\n}\n" : "]\n}\n");

    /* Written whole under a name the readers skip, then renamed, so a reader never sees half a
     * record. */
    const DWORD pid = GetCurrentProcessId();
    const size_t nameLength = wcslen(folder) + 64;
    wchar_t *partName = calloc(nameLength, sizeof(wchar_t));
    wchar_t *finalName = calloc(nameLength, sizeof(wchar_t));
    if (!partName || !finalName)
        return 3;
    swprintf(partName, nameLength, L"%ls\\partial-%lu.tmp", folder, (unsigned long)pid);

    HANDLE file =
        CreateFileW(partName, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    const BOOL wrote =
        WriteFile(file, record.data, (DWORD)record.size, &written, NULL) && written == record.size;
    CloseHandle(file);
    /* Never over an earlier record: under wine, a process id comes again once the prefix's server
     * has ended and started anew. */
    BOOL moved = FALSE;
    for (unsigned n = 0; wrote && !moved && n < 1000; ++n) {
        swprintf(finalName, nameLength, L"%ls\\start-%lu-%u.json", folder, (unsigned long)pid, n);
        moved = MoveFileExW(partName, finalName, 0);
        if (!moved && GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    if (!moved) {
        DeleteFileW(partName);
        return 1;
    }
    return 0;
}
