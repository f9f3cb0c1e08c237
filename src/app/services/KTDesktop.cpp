/*
 * Carries out desktop actions on files through GLib. Each action first defers to a handler
 * installed with setHandler. Otherwise it opens files with their default application, asks the
 * file manager over the session bus to select them, or starts the lp print command. Paths become
 * absolute file URIs before they are handed on. Moving a file to the Trash has its own replaceable
 * handler and falls back to a plain delete only on a disk without a Trash.
 */
#include "app/services/KTDesktop.hpp"

#include <gio/gio.h>

#include <filesystem>

namespace {

// These are function-local statics, so each handler exists from its first use regardless of static
// initialisation order; an empty function means the desktop itself is used.
KTDesktop::Handler& handler()
{
    static KTDesktop::Handler installed;
    return installed;
}

KTDesktop::TrashHandler& trashHandler()
{
    static KTDesktop::TrashHandler installed;
    return installed;
}

// A relative path is first made absolute against the current directory; an empty result means the
// conversion failed.
std::string uriOfPath(const std::string& path)
{
    std::string uri;
    if (gchar* text = g_filename_to_uri(std::filesystem::absolute(path).c_str(), nullptr, nullptr)) {
        uri = text;
        g_free(text);
    }
    return uri;
}

bool launchDefaultFor(const std::string& path)
{
    const std::string uri = uriOfPath(path);
    if (uri.empty())
        return false;
    GError* error = nullptr;
    const bool launched = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
    if (error)
        g_error_free(error);
    return launched;
}

// Runs a program found on the search path with the arguments, not waiting for it.
bool spawn(std::vector<std::string> arguments)
{
    // The argument strings are taken by value, so their buffers stay writable and alive while argv
    // points into them; argv ends with the null entry GLib requires.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    GError* error = nullptr;
    const bool started = g_spawn_async(nullptr, argv.data(), nullptr,
                                       static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL |
                                                                G_SPAWN_STDERR_TO_DEV_NULL),
                                       nullptr, nullptr, nullptr, &error);
    if (error)
        g_error_free(error);
    return started;
}

} // namespace

namespace KTDesktop {

bool openFiles(const std::vector<std::string>& paths)
{
    if (handler())
        return handler()(Action::open, paths);
    // An empty list counts as failure. Because the launch call comes first, every file is still
    // tried after one fails, and any single failure makes the result false.
    bool opened = !paths.empty();
    for (const std::string& path : paths)
        opened = launchDefaultFor(path) && opened;
    return opened;
}

bool showFilesInFolder(const std::vector<std::string>& paths)
{
    if (handler())
        return handler()(Action::showInFolder, paths);
    if (paths.empty())
        return false;
    // The file managers' common interface selects the files; without one, the folder opens.
    if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
        GVariantBuilder uris;
        g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
        for (const std::string& path : paths)
            g_variant_builder_add(&uris, "s", uriOfPath(path).c_str());
        // Waits at most 2000 ms for the file manager. The call consumes the builder, and the empty
        // second argument is the startup id.
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
            "ShowItems", g_variant_new("(ass)", &uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
        g_object_unref(bus);
        if (reply) {
            g_variant_unref(reply);
            return true;
        }
    }
    // This is reached when there is no session bus or no file manager answered; only the first
    // file's folder is opened.
    return launchDefaultFor(std::filesystem::path(paths.front()).parent_path().string());
}

bool canPrint()
{
    if (handler())
        return true;
    gchar* lp = g_find_program_in_path("lp");
    g_free(lp);
    return lp != nullptr;
}

bool printFiles(const std::vector<std::string>& paths)
{
    if (handler())
        return handler()(Action::print, paths);
    if (paths.empty() || !canPrint())
        return false;
    // The -- ends lp's options, so a path that begins with a dash is read as a file name.
    std::vector<std::string> arguments{"lp", "--"};
    arguments.insert(arguments.end(), paths.begin(), paths.end());
    return spawn(std::move(arguments));
}

void setHandler(Handler installed) { handler() = std::move(installed); }

Removal moveToTrash(const std::string& path)
{
    if (trashHandler())
        return trashHandler()(path);
    std::error_code missing;
    // symlink_status does not follow links, so a dangling link still counts as present and the
    // link itself is trashed; with the error_code form a lookup error reads as absent and is
    // reported as deleted.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, missing)))
        return Removal::deleted;
    GFile* file = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    const bool trashed = g_file_trash(file, nullptr, &error);
    g_object_unref(file);
    if (trashed)
        return Removal::trashed;
    // Only a disk without any Trash gets a plain delete; any other failure keeps the file.
    const bool noTrash = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED);
    if (error)
        g_error_free(error);
    if (!noTrash)
        return Removal::failed;
    std::error_code removeError;
    return std::filesystem::remove(path, removeError) ? Removal::deleted : Removal::failed;
}

void setTrashHandler(TrashHandler installed) { trashHandler() = std::move(installed); }

} // namespace KTDesktop
