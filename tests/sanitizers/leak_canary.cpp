// Leak canary: a small window whose button's slot, run by the QApplication event loop, takes a 4 KiB
// buffer. "planted" loses the buffer, "fixed" hands it to an owner that frees it. Under the project's
// leak check the first must be reported and the second must report nothing, so that neither the
// suppressions nor the Qt frames below every slot hide a leak in the window's code.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr std::size_t kBufferSize = 4096;

std::unique_ptr<char[]> gKeptBuffer;

__attribute__((noinline)) char* FillBuffer()
{
    char* buffer = new char[kBufferSize];
    std::memset(buffer, 'q', kBufferSize);
    return buffer;
}

__attribute__((noinline)) void PlantedLeakSlot()
{
    char* buffer = FillBuffer();
    std::printf("canary: slot filled %zu bytes ('%c')\n", kBufferSize, buffer[kBufferSize / 2]);
    buffer = nullptr; // the only pointer is gone: a leak
}

__attribute__((noinline)) void FixedSlot()
{
    gKeptBuffer.reset(FillBuffer());
    std::printf("canary: slot filled %zu bytes ('%c')\n", kBufferSize, gKeptBuffer[kBufferSize / 2]);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode != "planted" && mode != "fixed") {
        std::fprintf(stderr, "usage: leak_canary planted|fixed\n");
        return 2;
    }
    QApplication app(argc, argv);
    QMainWindow window;
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(new QLabel("Module", central));
    auto* combo = new QComboBox(central);
    combo->addItems({"ZorLink", "Vark"});
    layout->addWidget(combo);
    auto* button = new QPushButton("Apply", central);
    layout->addWidget(button);
    window.setCentralWidget(central);
    QObject::connect(button, &QPushButton::clicked, &window, mode == "planted" ? PlantedLeakSlot : FixedSlot);
    QObject::connect(button, &QPushButton::clicked, &app, &QApplication::quit, Qt::QueuedConnection);
    window.show();
    QTimer::singleShot(0, button, &QPushButton::click);
    const int status = app.exec();
    gKeptBuffer.reset();
    std::printf("canary: done\n");
    return status;
}
