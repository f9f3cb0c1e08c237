/*
 * Implements the shared file chooser with the desktop's own dialogs, without ever blocking.
 * chooseFile stores the request and completion, then tries the file chooser portal on the session
 * bus. It falls back to zenity or kdialog when no bus is reached, the portal call fails, or the
 * portal cannot show a dialog. Portal replies are dispatched, and a dialog program's exit is
 * noticed through waitpid, only while pollForAnswer runs. Each answer goes through finish, which
 * clears the pending completion before calling it.
 */
#include "app/services/KTFileChooser.hpp"

#include <gio/gio.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The array is null-terminated so loops stop without a count; imageExtensions hands out this same
// array.
constexpr const char* kImageExtensions[] = {"png", "jpg", "jpeg", "webp", "gif", "bmp", "tif", "tiff", nullptr};

constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kFileChooserInterface = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";

// An empty suggested folder falls back to the user's Pictures folder, or to the home folder when
// no Pictures folder is configured.
std::string startFolder(const KTFileChooser::Request& request)
{
    if (!request.suggestedFolder.empty())
        return request.suggestedFolder;
    const char* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
    return pictures ? pictures : g_get_home_dir();
}

// Each extension yields a lower-case and an upper-case glob, so with a space separator the result
// begins "*.png *.PNG *.jpg *.JPG". Upper-casing shifts only the letters a to z.
std::string imagePatterns(const char* separator)
{
    std::string patterns;
    for (const char* const* extension = kImageExtensions; *extension; ++extension) {
        std::string lower = *extension, upper = lower;
        for (char& c : upper)
            c = static_cast<char>(c - ('a' <= c && c <= 'z' ? 'a' - 'A' : 0));
        for (const std::string& name : {lower, upper})
            patterns += (patterns.empty() ? "" : separator) + ("*." + name);
    }
    return patterns;
}

// The desktop's dialogs: the portal first, then zenity or kdialog.
class KTDesktopFileChooser final : public KTFileChooser {
public:
    // The portal state is dropped first so no late reply can reach this object; a dialog program
    // still running is terminated and reaped before its pipe is closed.
    ~KTDesktopFileChooser() override
    {
        forgetPortalRequest();
        if (childPid_ > 0) {
            kill(childPid_, SIGTERM);
            waitpid(childPid_, nullptr, 0);
            close(childOutput_);
        }
        if (connection_)
            g_object_unref(connection_);
    }

    void chooseFile(const Request& request, Completion completion) override
    {
        // A request that arrives while another is pending is answered cancelled at once, and the
        // open dialog keeps its own completion.
        if (isChoosing()) {
            if (completion)
                completion({Outcome::cancelled, {}, {}});
            return;
        }
        request_ = request;
        // A missing completion is replaced with one that does nothing, because isChoosing treats
        // any non-empty completion as a dialog in progress.
        completion_ = completion ? std::move(completion) : [](const Answer&) {};
        if (!askPortal())
            askDialogProgram();
    }

    bool isChoosing() const override { return bool(completion_); }

    void pollForAnswer() override
    {
        // Nothing is dispatched while no dialog is pending. The loop below handles at most 16
        // ready events without waiting.
        if (!completion_)
            return;
        // The portal's replies arrive through GLib's main context, which nothing else runs here.
        for (int i = 0; i < 16 && g_main_context_iteration(nullptr, FALSE); ++i) {
        }
        if (childPid_ > 0)
            pollDialogProgram();
    }

private:
    // ---- The portal ---------------------------------------------------------------------------
    // The state a reply or signal reaches; they hold it weakly so a chooser that is gone is never
    // touched by a late reply.
    struct PortalRequest {
        // This raw pointer is valid while the chooser holds the shared state. The destructor and
        // forgetPortalRequest drop that state, after which a late callback's weak pointer fails to
        // lock.
        KTDesktopFileChooser* chooser = nullptr;
        guint subscription = 0;
    };
    using WeakRequest = std::weak_ptr<PortalRequest>;

    bool askPortal()
    {
        // The bus connection is sought only once; after a failure, every later request goes
        // straight to the dialog programs.
        if (!connection_ && !portalTried_) {
            portalTried_ = true;
            GError* error = nullptr;
            connection_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
            if (error)
                g_error_free(error);
        }
        const char* unique = connection_ ? g_dbus_connection_get_unique_name(connection_) : nullptr;
        if (!unique)
            return false;

        // The portal answers on a request object whose path it derives from our bus name and a token
        // of ours: listen there before asking, so the answer cannot come first.
        static std::atomic<unsigned> counter{0};
        // A per-process counter gives each request a distinct token, and so its own object path to
        // listen on.
        std::string token = "tessaly" + std::to_string(getpid()) + "_" + std::to_string(++counter);
        // The portal's request path uses the unique bus name without its leading colon and with
        // dots turned into underscores: the name :1.42 gives .../request/1_42/<token>.
        std::string sender = unique[0] == ':' ? unique + 1 : unique;
        for (char& c : sender)
            if (c == '.')
                c = '_';
        std::string requestPath = std::string(kPortalPath) + "/request/" + sender + "/" + token;

        portalRequest_ = std::make_shared<PortalRequest>();
        portalRequest_->chooser = this;
        // Each callback gets its own heap copy of the weak pointer. The destroy function deletes
        // this copy when the subscription ends; portalCalled deletes the copy given to the call.
        portalRequest_->subscription = g_dbus_connection_signal_subscribe(
            connection_, kPortalService, kRequestInterface, "Response", requestPath.c_str(), nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE,
            &KTDesktopFileChooser::portalResponded, new WeakRequest(portalRequest_),
            [](gpointer data) { delete static_cast<WeakRequest*>(data); });

        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
        // handle_token makes the portal answer on the request path built from this token, which is
        // the path subscribed above.
        g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
        g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
        const bool saving = request_.purpose == Purpose::saveCopy;
        if (saving) {
            g_variant_builder_add(&options, "{sv}", "current_name", g_variant_new_string(request_.suggestedName.c_str()));
            // The folder is sent as a byte string, the type the portal expects for current_folder.
            if (!request_.suggestedFolder.empty())
                g_variant_builder_add(&options, "{sv}", "current_folder",
                                      g_variant_new_bytestring(request_.suggestedFolder.c_str()));
        } else {
            GVariantBuilder patterns;
            g_variant_builder_init(&patterns, G_VARIANT_TYPE("a(us)"));
            // Filter kind 0 marks each entry as a glob pattern; only the lower-case patterns are
            // sent here.
            for (const char* const* extension = kImageExtensions; *extension; ++extension)
                g_variant_builder_add(&patterns, "(us)", 0u, ("*." + std::string(*extension)).c_str());
            GVariantBuilder filters;
            g_variant_builder_init(&filters, G_VARIANT_TYPE("a(sa(us))"));
            g_variant_builder_add(&filters, "(sa(us))", "Images", &patterns);
            g_variant_builder_add(&options, "{sv}", "filters", g_variant_builder_end(&filters));
        }
        // The call returns at once. Its reply carries only the request path, so portalCalled acts
        // only on an error, and the answer itself arrives with the Response signal.
        g_dbus_connection_call(connection_, kPortalService, kPortalPath, kFileChooserInterface,
                               saving ? "SaveFile" : "OpenFile",
                               g_variant_new("(ssa{sv})", "", request_.title.c_str(), &options), G_VARIANT_TYPE("(o)"),
                               G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &KTDesktopFileChooser::portalCalled,
                               new WeakRequest(portalRequest_));
        return true;
    }

    void forgetPortalRequest()
    {
        // Resetting the shared state means no weak pointer already handed out can lock again.
        if (portalRequest_ && portalRequest_->subscription && connection_)
            g_dbus_connection_signal_unsubscribe(connection_, portalRequest_->subscription);
        portalRequest_.reset();
    }

    static void portalCalled(GObject* source, GAsyncResult* result, gpointer data)
    {
        // This takes ownership of the weak pointer given to the call, so it is freed on every
        // return.
        std::unique_ptr<WeakRequest> weak(static_cast<WeakRequest*>(data));
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        if (reply)
            g_variant_unref(reply);
        auto request = weak->lock();
        // A successful call needs nothing more here, and a chooser that is gone or has dropped
        // this request is left alone.
        if (!error || !request) {
            if (error)
                g_error_free(error);
            return;
        }
        g_error_free(error);
        // No portal, or none that chooses files: the dialog programs are next.
        KTDesktopFileChooser* chooser = request->chooser;
        chooser->forgetPortalRequest();
        chooser->askDialogProgram();
    }

    static void portalResponded(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                GVariant* parameters, gpointer data)
    {
        auto request = static_cast<WeakRequest*>(data)->lock();
        if (!request)
            return;
        KTDesktopFileChooser* chooser = request->chooser;
        // Under the portal's Request interface, 0 is success and 1 is a cancel by the user; the
        // starting value 2 falls into the branch for any other ending.
        guint32 response = 2;
        GVariant* results = nullptr;
        g_variant_get(parameters, "(u@a{sv})", &response, &results);
        std::string path;
        if (response == 0 && results) {
            const gchar** uris = nullptr;
            // Only the first chosen URI is used, converted back to a local file name; a URI that
            // is not a local file leaves the path empty.
            if (g_variant_lookup(results, "uris", "^a&s", &uris) && uris && uris[0]) {
                if (gchar* filename = g_filename_from_uri(uris[0], nullptr, nullptr)) {
                    path = filename;
                    g_free(filename);
                }
            }
            g_free(uris);
        }
        if (results)
            g_variant_unref(results);
        // The subscription is dropped before finish, so a completion that starts a new request
        // gets fresh portal state.
        chooser->forgetPortalRequest();
        // A success with no usable path counts as cancelled, not chosen.
        if (response == 0 && !path.empty())
            chooser->finish({Outcome::chosen, path, {}});
        else if (response == 1 || response == 0)
            chooser->finish({Outcome::cancelled, {}, {}});
        else
            // The portal could not show a dialog (no desktop behind it): try the programs.
            chooser->askDialogProgram();
    }

    // ---- zenity and kdialog -------------------------------------------------------------------
    void askDialogProgram()
    {
        std::vector<std::string> arguments;
        const bool saving = request_.purpose == Purpose::saveCopy;
        const std::string folder = startFolder(request_);
        // zenity is preferred when both programs are installed. Its save mode asks before
        // overwriting, and in open mode the trailing slash starts it inside the folder.
        if (gchar* zenity = g_find_program_in_path("zenity")) {
            arguments = {zenity, "--file-selection", "--title=" + request_.title};
            if (saving)
                arguments.insert(arguments.end(),
                                 {"--save", "--confirm-overwrite", "--filename=" + folder + "/" + request_.suggestedName});
            else
                arguments.insert(arguments.end(),
                                 {"--filename=" + folder + "/", "--file-filter=Images | " + imagePatterns(" ")});
            g_free(zenity);
        } else if (gchar* kdialog = g_find_program_in_path("kdialog")) {
            arguments = {kdialog, "--title", request_.title};
            if (saving)
                arguments.insert(arguments.end(), {"--getsavefilename", folder + "/" + request_.suggestedName});
            else
                arguments.insert(arguments.end(), {"--getopenfilename", folder, "Images (" + imagePatterns(" ") + ")"});
            g_free(kdialog);
        } else {
            finish({Outcome::unavailable, {}, "No file dialog is available on this desktop."});
            return;
        }
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        // GLib does not reap the child, so pollDialogProgram's waitpid can collect its exit
        // status; the child's standard output is the pipe later read for the chosen path.
        GPid pid = 0;
        gint output = -1;
        GError* error = nullptr;
        // Arguments go to the program as they are: no shell ever reads the title or the names.
        if (!g_spawn_async_with_pipes(nullptr, argv.data(), nullptr,
                                      static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDERR_TO_DEV_NULL),
                                      nullptr, nullptr, &pid, nullptr, &output, nullptr, &error)) {
            std::string reason = error ? error->message : "the dialog could not be started";
            if (error)
                g_error_free(error);
            finish({Outcome::unavailable, {}, "The file dialog could not be started: " + reason + "."});
            return;
        }
        childPid_ = pid;
        childOutput_ = output;
        childText_.clear();
    }

    void pollDialogProgram()
    {
        int status = 0;
        // WNOHANG makes this a check rather than a wait; a result of 0 means the dialog is still
        // open.
        pid_t done = waitpid(childPid_, &status, WNOHANG);
        if (done == 0)
            return;
        // The dialog has exited, so its end of the pipe is closed: read what it printed to the end.
        char buffer[4096];
        for (;;) {
            ssize_t count = read(childOutput_, buffer, sizeof buffer);
            if (count > 0) {
                childText_.append(buffer, static_cast<std::size_t>(count));
                continue;
            }
            // A read interrupted by a signal is retried; end of file or any other error stops the
            // loop.
            if (count < 0 && errno == EINTR)
                continue;
            break;
        }
        close(childOutput_);
        childOutput_ = -1;
        childPid_ = 0;
        // Trailing line ends are stripped, so the output "/tmp/a.png" followed by a newline gives
        // the bare path.
        while (!childText_.empty() && (childText_.back() == '\n' || childText_.back() == '\r'))
            childText_.pop_back();
        // Exit 0 with text is a choice. Exit 0 or 1 without text is a cancel. A signal, any other
        // code or a failed waitpid reports the dialog as unavailable.
        const bool exited = done > 0 && WIFEXITED(status);
        if (exited && WEXITSTATUS(status) == 0 && !childText_.empty())
            finish({Outcome::chosen, childText_, {}});
        else if (exited && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1))
            finish({Outcome::cancelled, {}, {}});
        else
            finish({Outcome::unavailable, {}, "The file dialog closed unexpectedly."});
    }

    void finish(const Answer& answer)
    {
        // The completion is taken out and cleared before it runs, so isChoosing already reads
        // false inside it and the callback may call chooseFile again.
        Completion completion = std::move(completion_);
        completion_ = nullptr;
        if (completion)
            completion(answer);
    }

    Request request_;
    Completion completion_;
    // An owned reference to the session bus, released in the destructor; null when none was
    // reached.
    GDBusConnection* connection_ = nullptr;
    bool portalTried_ = false;
    std::shared_ptr<PortalRequest> portalRequest_;
    // The pid of a running dialog program, or 0 when there is none. childOutput_ is the read end
    // of its output pipe, and childText_ gathers what it printed.
    GPid childPid_ = 0;
    int childOutput_ = -1;
    std::string childText_;
};

// Holds the shared chooser, created on the first call to shared. After setShared with null, the
// next call creates the desktop chooser again; replacing the chooser destroys the previous one.
std::unique_ptr<KTFileChooser>& sharedChooser()
{
    static std::unique_ptr<KTFileChooser> chooser;
    return chooser;
}

} // namespace

const char* const* KTFileChooser::imageExtensions() { return kImageExtensions; }

KTFileChooser& KTFileChooser::shared()
{
    auto& chooser = sharedChooser();
    if (!chooser)
        chooser = std::make_unique<KTDesktopFileChooser>();
    return *chooser;
}

void KTFileChooser::setShared(std::unique_ptr<KTFileChooser> chooser) { sharedChooser() = std::move(chooser); }
