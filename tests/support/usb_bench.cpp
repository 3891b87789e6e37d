/*
 * Runs the simulator on a thread of this process and shows its modules as USB serial devices in a
 * umockdev testbed. Modules are added first; Start then creates the Simulator, registers this
 * object as its port host and waits until it answers. Plug builds the mock device and returns the
 * master side of its pseudo-terminal, and Unplug takes both away again. A second thread runs a
 * GLib loop that carries out selected ioctls, and Command reaches the simulator through a local
 * socket. Plug, Unplug and the state queries share the module records under mMutex.
 */
#include "usb_bench.h"

#include <umockdev.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kReplyTimeoutMs = 5000;
constexpr int kStartTimeoutMs = 5000;

std::string Hex4(unsigned value)
{
    // Pads to four lowercase digits: 0x5a becomes 005a.
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value);
    return text;
}

// The number at the end of a tty name (ttyACM12 -> 12), 0 when there is none.
int TtyNumber(const std::string& name)
{
    // For a name of digits only, find_last_not_of returns npos, and adding 1 wraps to 0, so the
    // whole name is taken as the number.
    const auto digits = name.find_last_not_of("0123456789") + 1;
    return digits < name.size() ? std::atoi(name.c_str() + digits) : 0;
}

// The tty's own paragraph of a device description: node, subsystem and device numbers.
std::string TtyParagraph(const std::string& sysPath, const std::string& ttyName, int major)
{
    // The minor number follows the name: ttyACM3 gets MINOR=3. The empty line at the end closes
    // the paragraph.
    return "P: " + sysPath + "\nN: " + ttyName + "\nE: SUBSYSTEM=tty\nE: DEVNAME=/dev/" + ttyName +
           "\nE: MAJOR=" + std::to_string(major) + "\nE: MINOR=" + std::to_string(TtyNumber(ttyName)) + "\n\n";
}

// The `serial` attribute line: as text when it is printable ASCII, else as hexadecimal bytes.
std::string SerialAttribute(const std::string& value)
{
    // Bytes from 0x80 up fail this test whether char is signed or not, so they take the
    // hexadecimal form. An empty value counts as printable.
    const bool printable = std::all_of(value.begin(), value.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
    if (printable)
        return "A: serial=" + value + "\n";
    std::string hex;
    for (const char c : value) {
        char digits[4];
        // Without the cast to unsigned char, a signed byte such as E9 would be extended to
        // FFFFFFE9.
        std::snprintf(digits, sizeof digits, "%02X", unsigned(static_cast<unsigned char>(c)));
        hex += digits;
    }
    return "H: serial=" + hex + "\n";
}

// Runs the ioctl in the process that made it, on its own descriptor of the pseudo-terminal.
gboolean ForwardIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer)
{
    const auto forwarded = UsbBench::ForwardedIoctls();
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    // FALSE tells umockdev that this handler did not take the request. After TRUE the client must
    // have been completed, which both paths below do exactly once.
    if (std::find(forwarded.begin(), forwarded.end(), request) == forwarded.end())
        return FALSE;
    int error = 0;
    GError* failure = nullptr;
    const int result = umockdev_ioctl_client_execute(client, &error, &failure);
    // failure means that the call could not be carried to the client at all. An ioctl that ran and
    // was refused comes back as a negative result with its errno in error.
    if (failure) {
        std::fprintf(stderr, "usb bench: ioctl %#lx not carried: %s\n", request, failure->message);
        g_error_free(failure);
        umockdev_ioctl_client_complete(client, -1, EIO);
        return TRUE;
    }
    umockdev_ioctl_client_complete(client, result, result < 0 ? error : 0);
    return TRUE;
}

} // namespace

std::vector<unsigned long> UsbBench::ForwardedIoctls()
{
    // The serial port's exclusive use (query, set, clear) and its wait for pending output.
    return {TIOCGEXCL, TIOCEXCL, TIOCNXCL, TIOCOUTQ};
}

bool UsbBench::InMockEnvironment()
{
    // The preload library works only when it was loaded at program start, so the variable is
    // looked up and not set here.
    const char* preload = std::getenv("LD_PRELOAD");
    return preload && std::strstr(preload, "libumockdev-preload");
}

UsbBench::UsbBench()
{
    // If mkdtemp fails, mWorkDir stays empty and Start reports it.
    char dir[] = "/tmp/qlix-usb-XXXXXX";
    if (mkdtemp(dir))
        mWorkDir = dir;
    mControlPath = mWorkDir + "/control";
    mTestbed = umockdev_testbed_new();
    // A thread that makes a mocked ioctl blocks until it is answered, so the answering loop has
    // its own context and thread and does not depend on the caller's event loop.
    mIoctlContext = g_main_context_new();
    mIoctlLoop = g_main_loop_new(mIoctlContext, FALSE);
    mIoctlThread = std::thread([this] {
        // Makes this context the default for whatever is attached on this thread, which
        // AttachIoctlHandler relies on.
        g_main_context_push_thread_default(mIoctlContext);
        g_main_loop_run(mIoctlLoop);
        g_main_context_pop_thread_default(mIoctlContext);
    });
}

UsbBench::~UsbBench()
{
    // The order matters: the simulator uses the ports and goes first, the handlers are detached
    // while their loop still exists, and the testbed is released after both threads have ended.
    Stop();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (auto& [node, handler] : mHandlers) {
            umockdev_testbed_detach_ioctl(mTestbed, node.c_str(), nullptr);
            g_object_unref(handler);
        }
        mHandlers.clear();
    }
    g_main_loop_quit(mIoctlLoop);
    mIoctlThread.join();
    g_main_loop_unref(mIoctlLoop);
    g_main_context_unref(mIoctlContext);
    g_object_unref(mTestbed);
    if (!mWorkDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(mWorkDir, ignored);
    }
}

void UsbBench::AddModule(const UsbModulePlace& place)
{
    std::string error;
    ModuleSpec spec;
    // The specification is parsed here for its serial number, the key by which Find locates the
    // module. An error is kept in mError and makes Start fail.
    if (!ParseModuleSpec(place.spec, &spec, &error)) {
        mError = "module " + place.spec + ": " + error;
        return;
    }
    Module module;
    module.place = place;
    module.serial = spec.serial;
    mModules.push_back(module);
    mUsedTtyNames.push_back(place.ttyName);
}

// The device enters the testbed at once, unlike a module's device, which appears with Plug. The
// name is recorded so that NextTtyName goes past it.
void UsbBench::AddOtherUsbTty(const std::string& busPort, const std::string& vendorId, const std::string& productId,
                              const std::string& ttyName)
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::string error;
    const std::string attributes =
        "A: idVendor=" + vendorId + "\nA: idProduct=" + productId + "\nA: serial=" + ttyName + "\n";
    if (!AddUsbDevice(busPort, attributes, 0, ttyName, &error))
        mError = error;
    mUsedTtyNames.push_back(ttyName);
}

// Adds a tty below a platform device, so a search for a USB parent finds none.
void UsbBench::AddPlainTty(const std::string& ttyName)
{
    std::lock_guard<std::mutex> lock(mMutex);
    GError* failure = nullptr;
    const std::string text = "P: /devices/platform/serial8250\nE: SUBSYSTEM=platform\n\n" +
                             TtyParagraph("/devices/platform/serial8250/tty/" + ttyName, ttyName, 4);
    if (!umockdev_testbed_add_from_string(mTestbed, text.c_str(), &failure)) {
        mError = std::string("tty ") + ttyName + ": " + failure->message;
        g_error_free(failure);
    }
    mUsedTtyNames.push_back(ttyName);
}

bool UsbBench::AddUsbDevice(const std::string& busPort, const std::string& attributes, int interfaceNumber,
                            const std::string& ttyName, std::string* error)
{
    // For busPort 1-4, interface 0 and ttyACM0, the tty ends up at usb1/1-4/1-4:1.0/tty/ttyACM0
    // below the controller.
    const std::string usb = "/devices/pci0000:00/0000:00:14.0/usb1/" + busPort;
    const std::string interface = usb + "/" + busPort + ":1." + std::to_string(interfaceNumber);
    char number[8];
    std::snprintf(number, sizeof number, "%02x", unsigned(interfaceNumber));
    // attributes must end with a newline; the one added after it makes the empty line that
    // separates the device from its interface.
    const std::string text = "P: " + usb + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\n" + attributes + "\n" +
                             "P: " + interface + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\nE: DRIVER=cdc_acm\n" +
                             "A: bInterfaceClass=02\nA: bInterfaceNumber=" + number + "\n\n" +
                             TtyParagraph(interface + "/tty/" + ttyName, ttyName, 166);
    GError* failure = nullptr;
    if (!umockdev_testbed_add_from_string(mTestbed, text.c_str(), &failure)) {
        *error = "USB device " + busPort + ": " + failure->message;
        g_error_free(failure);
        return false;
    }
    return true;
}

bool UsbBench::AttachIoctlHandler(const std::string& devNode, std::string* error)
{
    UMockdevIoctlBase* handler = umockdev_ioctl_base_new();
    g_signal_connect(handler, "handle-ioctl", G_CALLBACK(ForwardIoctl), nullptr);
    // The handler runs in the context that is the thread's default while attaching: attach on the
    // ioctl thread, which iterates that context.
    GError* failure = nullptr;
    bool attached = false;
    OnIoctlThread([&] { attached = umockdev_testbed_attach_ioctl(mTestbed, devNode.c_str(), handler, &failure); });
    if (!attached) {
        *error = "ioctl handler for " + devNode + ": " + (failure ? failure->message : "?");
        if (failure)
            g_error_free(failure);
        g_object_unref(handler);
        return false;
    }
    // The map now owns the reference to the handler, which Unplug or the destructor drops. On the
    // failure path above it is released at once.
    mHandlers[devNode] = handler;
    return true;
}

// Runs work on the ioctl thread and returns when it has finished. That wait is what allows work to
// use the caller's local variables and call to live on this stack.
void UsbBench::OnIoctlThread(const std::function<void()>& work)
{
    struct Call {
        const std::function<void()>* work;
        std::promise<void> done;
        std::mutex handoff;
    } call{&work, {}, {}};
    auto future = call.done.get_future();
    // GLib's queue lock, which orders this thread's writes before the call, is invisible to
    // ThreadSanitizer; the empty lock pair here and in the call makes that order visible.
    {
        std::lock_guard<std::mutex> published(call.handoff);
    }
    g_main_context_invoke(
        mIoctlContext,
        [](gpointer data) -> gboolean {
            auto* c = static_cast<Call*>(data);
            {
                std::lock_guard<std::mutex> seen(c->handoff);
            }
            (*c->work)();
            // This must stay the last use of c: once the promise is set, the waiting caller may
            // return and its stack frame is gone.
            c->done.set_value();
            // Removes the source after one run; otherwise the loop would call it again with a dead
            // pointer.
            return G_SOURCE_REMOVE;
        },
        &call);
    future.wait();
}

// The testbed leaves the bus links of a removed device behind; a device added again at the same
// place would collide with them.
void UsbBench::RemoveDanglingLinks()
{
    gchar* sys = umockdev_testbed_get_sys_dir(mTestbed);
    for (const char* folder : {"/bus/usb/devices", "/class/tty"}) {
        std::error_code ignored;
        // exists follows the link, so only links whose target has gone are deleted. A folder that
        // cannot be opened yields no entries.
        for (const auto& entry : std::filesystem::directory_iterator(std::string(sys) + folder, ignored))
            if (entry.is_symlink(ignored) && !std::filesystem::exists(entry.path(), ignored))
                std::filesystem::remove(entry.path(), ignored);
    }
    g_free(sys);
}

std::string UsbBench::NextTtyName()
{
    // Starting at -1 makes the first name ttyACM0. With ttyACM0 and ttyACM3 used, the next is
    // ttyACM4: gaps are not filled, and a name handed out here is not given again.
    int highest = -1;
    for (const auto& name : mUsedTtyNames)
        if (name.rfind("ttyACM", 0) == 0)
            highest = std::max(highest, TtyNumber(name));
    const std::string name = "ttyACM" + std::to_string(highest + 1);
    mUsedTtyNames.push_back(name);
    return name;
}

// Callers hold mMutex, which is not recursive, so Find must not lock it. The pointer is valid only
// until mModules grows.
UsbBench::Module* UsbBench::Find(const std::string& serial)
{
    for (auto& m : mModules)
        if (m.serial == serial)
            return &m;
    return nullptr;
}

const UsbBench::Module* UsbBench::Find(const std::string& serial) const
{
    for (const auto& m : mModules)
        if (m.serial == serial)
            return &m;
    return nullptr;
}

int UsbBench::Plug(const ModuleSpec& spec, std::string* path, std::string* error)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Module* module = Find(spec.serial);
    if (!module) {
        *error = "no USB place for module " + spec.serial;
        return -1;
    }
    const UsbModulePlace& place = module->place;
    // The first plug uses the configured name and each later one a new number, so a program under
    // test has to find the module again and cannot rely on the old path.
    const std::string tty = module->plugs == 0 ? place.ttyName : NextTtyName();
    std::string attributes =
        "A: idVendor=" + (place.vendorId.empty() ? Hex4(QLIX_USB_VENDOR_ID) : place.vendorId) +
        "\nA: idProduct=" + (place.productId.empty() ? Hex4(QLIX_USB_PRODUCT_ID) : place.productId) + "\n";
    // Without hasUsbSerial the device has no serial attribute at all; with it, an empty usbSerial
    // stands for the module's own serial number.
    if (place.hasUsbSerial)
        attributes += SerialAttribute(place.usbSerial.empty() ? module->serial : place.usbSerial);
    if (!AddUsbDevice(place.busPort, attributes, place.interfaceNumber, tty, error))
        return -1;
    const std::string devNode = "/dev/" + tty;
    const int master = umockdev_testbed_get_dev_fd(mTestbed, devNode.c_str());
    if (master < 0) {
        *error = "no pseudo-terminal behind " + devNode;
        return -1;
    }
    // Reads and writes on the master must return at once, so that a quiet port cannot hold up the
    // thread that serves it. The existing flags are read first and kept.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    // Programs started from here must not hold the master: it would keep the tty from hanging up.
    fcntl(master, F_SETFD, FD_CLOEXEC);
    if (!AttachIoctlHandler(devNode, error))
        return -1;
    // The record changes only after every step above has succeeded, so PlugCount counts completed
    // plugs and TtyName does not show a half-built device.
    module->ttyName = tty;
    module->devNode = devNode;
    module->usbPath = "/sys/devices/pci0000:00/0000:00:14.0/usb1/" + place.busPort;
    module->master = master;
    ++module->plugs;
    *path = devNode;
    return master;
}

void UsbBench::Unplug(const ModuleSpec& spec)
{
    std::lock_guard<std::mutex> lock(mMutex);
    Module* module = Find(spec.serial);
    // Unplugging an unknown module or one that is already unplugged does nothing.
    if (!module || module->master < 0)
        return;
    const auto handler = mHandlers.find(module->devNode);
    if (handler != mHandlers.end()) {
        umockdev_testbed_detach_ioctl(mTestbed, module->devNode.c_str(), nullptr);
        g_object_unref(handler->second);
        mHandlers.erase(handler);
    }
    const std::string interface =
        module->usbPath + "/" + module->place.busPort + ":1." + std::to_string(module->place.interfaceNumber);
    // The remove events go from the innermost device outwards, tty, interface, USB device, and are
    // sent while the testbed still has the entries they name.
    umockdev_testbed_uevent(mTestbed, (interface + "/tty/" + module->ttyName).c_str(), "remove");
    umockdev_testbed_uevent(mTestbed, interface.c_str(), "remove");
    umockdev_testbed_uevent(mTestbed, module->usbPath.c_str(), "remove");
    umockdev_testbed_remove_device(mTestbed, module->usbPath.c_str());
    RemoveDanglingLinks();
    // The testbed keeps its descriptor of the master; putting /dev/null in its place closes the
    // pseudo-terminal's master, so that the program holding the tty sees the hang-up of a pulled
    // cable, while the testbed's later close stays harmless.
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, module->master);
        close(null);
    }
    // The cleared fields mark the module as unplugged, and TtyName returns an empty string until
    // the next Plug. plugs keeps its value, since it counts over the whole life of the bench.
    module->master = -1;
    module->ttyName.clear();
    module->devNode.clear();
}

bool UsbBench::Start()
{
    // Errors from the Add methods, which return nothing themselves, surface here.
    if (!mError.empty())
        return false;
    if (mWorkDir.empty()) {
        mError = "no work folder";
        return false;
    }
    SimulatorOptions options;
    options.transcriptPath = TranscriptPath();
    options.controlPath = mControlPath;
    // The simulator shares standard input with the test program, so its commands come through the
    // socket at mControlPath instead.
    options.stdinControl = false;
    mSimulator = std::make_unique<Simulator>(options);
    // The host is registered before any module is added and before the simulator's thread starts.
    mSimulator->SetPortHost(this);
    for (const auto& m : mModules) {
        ModuleSpec spec;
        std::string error;
        if (!ParseModuleSpec(m.place.spec, &spec, &error) || !mSimulator->AddModule(spec, &error)) {
            mError = error;
            return false;
        }
    }
    mSimThread = std::thread([this] { mSimulator->Run(); });
    const auto deadline = Clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (Clock::now() < deadline) {
        // Run works on another thread, so the socket may not exist yet. A harmless command is
        // repeated about every 20 ms until a reply beginning with OK proves that the simulator is
        // serving.
        if (Command("list").rfind("OK", 0) == 0)
            return true;
        usleep(20000);
    }
    mError = "the simulator did not start";
    Stop();
    return false;
}

void UsbBench::Stop()
{
    // The thread is joinable only between a start and its stop, so a second Stop, such as the
    // destructor's, returns here.
    if (!mSimThread.joinable())
        return;
    Command("quit");
    // Run must have returned before the simulator it works on is destroyed.
    mSimThread.join();
    mSimulator.reset();
}

std::string UsbBench::Command(const std::string& line)
{
    // Each command uses a connection of its own, so a late reply to one cannot be taken for the
    // answer to the next.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Copying one byte less than the array holds keeps the final zero from the initialisation. The
    // path is 28 characters long, well within the field.
    std::strncpy(addr.sun_path, mControlPath.c_str(), sizeof addr.sun_path - 1);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        if (fd >= 0)
            close(fd);
        return "ERR no simulator";
    }
    const std::string request = line + "\n";
    if (write(fd, request.data(), request.size()) != ssize_t(request.size())) {
        close(fd);
        return "ERR write";
    }
    std::string reply;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kReplyTimeoutMs);
    // A reply may arrive in pieces. Polling in slices of 50 ms lets the loop check its deadline
    // between them, and a closed connection ends it early.
    while (reply.find('\n') == std::string::npos && Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0)
            continue;
        char buffer[512];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        reply.append(buffer, size_t(n));
    }
    close(fd);
    const auto nl = reply.find('\n');
    return nl == std::string::npos ? "ERR no reply to " + line : reply.substr(0, nl);
}

std::string UsbBench::TtyName(const std::string& serial) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    const Module* module = Find(serial);
    // The name is copied while the lock is held, because Plug and Unplug may change it from
    // another thread.
    return module ? module->ttyName : std::string();
}

int UsbBench::PlugCount(const std::string& serial) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    const Module* module = Find(serial);
    return module ? module->plugs : 0;
}

bool UsbBench::WaitPlugCount(const std::string& serial, int count, int timeoutMs) const
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // PlugCount takes and releases mMutex on each check, so Plug can get in between. Reaching a
    // higher count also ends the wait, and an unknown serial stays at 0 until the timeout.
    while (PlugCount(serial) < count) {
        if (Clock::now() >= deadline)
            return false;
        usleep(20000);
    }
    return true;
}
