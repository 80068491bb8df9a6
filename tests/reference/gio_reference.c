/* What GIO answers for a file, printed in the tool's own output format, so that the two can
 * be compared byte for byte.
 *
 *   gio_reference PATH         the listing: the default application first, then the others
 *   gio_reference --type PATH  the file's content type and a line break; nothing on error
 *
 * GIO reads its desktop-file directories once per process, so each run answers one query. */

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <stdio.h>
#include <string.h>

static void append_json_string(GString* out, const char* text) {
    g_string_append_c(out, '"');
    for (const char* c = text; *c != '\0'; ++c) {
        switch (*c) {
        case '"':
            g_string_append(out, "\\\"");
            break;
        case '\\':
            g_string_append(out, "\\\\");
            break;
        case '/':
            g_string_append(out, "\\/");
            break;
        case '\b':
            g_string_append(out, "\\b");
            break;
        case '\f':
            g_string_append(out, "\\f");
            break;
        case '\n':
            g_string_append(out, "\\n");
            break;
        case '\r':
            g_string_append(out, "\\r");
            break;
        case '\t':
            g_string_append(out, "\\t");
            break;
        default:
            if ((unsigned char)*c < 0x20) {
                g_string_append_printf(out, "\\u%04x", (unsigned)(unsigned char)*c);
            } else {
                g_string_append_c(out, *c);
            }
        }
    }
    g_string_append_c(out, '"');
}

/* The desktop file's name without its last extension; a leading dot is no extension. */
static char* name_from_file_name(const char* filename) {
    char* base = g_path_get_basename(filename);
    char* dot = strrchr(base, '.');
    if (dot != NULL && dot != base) {
        *dot = '\0';
    }
    return base;
}

/* The localized Name as the locale selects it, else the plain Name, else the file name. */
static char* display_name(const char* filename) {
    GKeyFile* key_file = g_key_file_new();
    char* name = NULL;
    if (g_key_file_load_from_file(key_file, filename, G_KEY_FILE_NONE, NULL)) {
        name = g_key_file_get_locale_string(key_file, G_KEY_FILE_DESKTOP_GROUP,
                                            G_KEY_FILE_DESKTOP_KEY_NAME, NULL, NULL);
    }
    g_key_file_free(key_file);
    return name != NULL ? name : name_from_file_name(filename);
}

/* Returns FALSE, appending nothing, where a text is not UTF-8 and so cannot be JSON. */
static gboolean append_entry(GString* out, GAppInfo* app, gboolean is_default) {
    const char* filename = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(app));
    char* name = display_name(filename);
    const gboolean valid = g_utf8_validate(filename, -1, NULL) && g_utf8_validate(name, -1, NULL);
    if (valid) {
        if (out->len > 1) {
            g_string_append_c(out, ',');
        }
        g_string_append(out, "{\"path\":");
        append_json_string(out, filename);
        g_string_append(out, ",\"name\":");
        append_json_string(out, name);
        g_string_append(out, is_default ? ",\"isDefault\":true}" : ",\"isDefault\":false}");
    }
    g_free(name);
    return valid;
}

static char* content_type_of(const char* path) {
    GFile* file = g_file_new_for_path(path);
    GFileInfo* info = g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                        G_FILE_QUERY_INFO_NONE, NULL, NULL);
    char* type = NULL;
    if (info != NULL) {
        type = g_strdup(g_file_info_get_content_type(info));
        g_object_unref(info);
    }
    g_object_unref(file);
    return type;
}

/* Fills `out` with the listing; FALSE where a text could not be written as JSON. */
static gboolean build_listing(GString* out, const char* type) {
    gboolean valid = TRUE;
    g_string_append_c(out, '[');
    if (type != NULL) {
        GAppInfo* default_app = g_app_info_get_default_for_type(type, FALSE);
        if (default_app != NULL) {
            valid = append_entry(out, default_app, TRUE);
        }
        GList* all = g_app_info_get_all_for_type(type);
        for (GList* item = all; item != NULL && valid; item = item->next) {
            GAppInfo* app = item->data;
            if (default_app == NULL ||
                g_strcmp0(g_app_info_get_id(app), g_app_info_get_id(default_app)) != 0) {
                valid = append_entry(out, app, FALSE);
            }
        }
        g_list_free_full(all, g_object_unref);
        g_clear_object(&default_app);
    }
    g_string_append(out, "]\n");
    return valid;
}

int main(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[1], "--type") == 0) {
        char* type = content_type_of(argv[2]);
        if (type != NULL) {
            printf("%s\n", type);
        }
        g_free(type);
        return 0;
    }
    if (argc != 2) {
        fputs("usage: gio_reference [--type] <file-path>\n", stderr);
        return 1;
    }

    char* type = content_type_of(argv[1]);
    GString* out = g_string_new(NULL);
    const gboolean valid = build_listing(out, type);
    int status = 0;
    if (valid) {
        fputs(out->str, stdout);
    } else {
        fputs("failed to serialize JSON: text is not valid UTF-8\n", stderr);
        status = 2;
    }
    g_string_free(out, TRUE);
    g_free(type);
    return status;
}
