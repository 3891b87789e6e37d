// What each module receives from firmware updates started in the window: the whole update, one
// cancelled at the file dialog and one cancelled before the commit; a module that never comes back
// from its reboot, and the put-back of its update state when it is connected again.
#include "golden_window.h"
#include "modal_responder.h"
#include "short_update_timing.h"
#include "ylos_image.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <random>

namespace {

QString WriteImage(const QTemporaryDir& dir)
{
    std::vector<uint8_t> payload(16 * 1024);
    std::mt19937 random(30);
    for (uint8_t& byte : payload)
        byte = uint8_t(random());
    const QString path = dir.filePath("fw-3.0.0.ylos");
    return WriteYlosImage(path.toStdString(), "3.0.0", payload) ? path : QString();
}

} // namespace

class GoldenUpdateBase : public GoldenWindow
{
protected:
    static void StartUpdateSuite(CUpdateTiming timing)
    {
        StartSuite();
        if (!window)
            return;
        window->SetUpdateTiming(timing);
        images = new QTemporaryDir;
        image = WriteImage(*images);
        ASSERT_FALSE(image.isEmpty());
    }
    static void TearDownTestSuite()
    {
        StopSuite();
        delete images;
        images = nullptr;
    }

    // Clicks Update on the shown page, answers the boxes with actions, and waits until the
    // window offers its controls again; done: the update's last message (empty: none is shown).
    static void Update(const QStringList& actions, const QString& done)
    {
        ModalResponder boxes(QStringList(actions).replaceInStrings("IMAGE", image));
        Page().updatePushButton->click();
        const QLabel* label = Page().updateProgressMessageLabel;
        ASSERT_TRUE(WaitFor(
            [&] {
                const bool over = done.isEmpty() ? Page().updatePushButton->isEnabled() : label->text() == done;
                return boxes.Done() && over && window->GlobalDeviceComboBox()->isEnabled();
            },
            90000))
            << "boxes: " << boxes.titles.join(", ").toStdString() << "; message: " << label->text().toStdString();
    }

    static QTemporaryDir* images;
    static QString image;
};

QTemporaryDir* GoldenUpdateBase::images = nullptr;
QString GoldenUpdateBase::image;

class GoldenUpdate : public GoldenUpdateBase
{
protected:
    static void SetUpTestSuite() { StartUpdateSuite(ShortWindowUpdateTiming()); }
};

TEST_F(GoldenUpdate, CancelledAtTheFileDialog)
{
    for (const GoldenModule* module : {&kOneLan, &kTwoLan}) {
        ASSERT_TRUE(Select(*module));
        Record("update_cancelled_at_file", *module, [] { Update({"Escape"}, ""); });
    }
}

TEST_F(GoldenUpdate, CancelledAtTheCommit)
{
    for (const GoldenModule* module : {&kTwoLan, &kOneLan}) {
        ASSERT_TRUE(Select(*module));
        Record("update_cancelled_at_commit", *module, [] { Update({"file:IMAGE", "&Confirm", "&Cancel"}, ""); });
    }
}

TEST_F(GoldenUpdate, FullUpdate)
{
    for (const GoldenModule* module : {&kOneLan, &kTwoLan}) {
        ASSERT_TRUE(Select(*module));
        Record("full_update", *module, [] {
            Update({"file:IMAGE", "&Confirm", "&Confirm", "&Reboot"}, "Update Succeeded");
        });
    }
}

// The reconnect wait keeps its 45 checks at a tenth of a second each.
class GoldenNoReturn : public GoldenUpdateBase
{
protected:
    static void SetUpTestSuite()
    {
        CUpdateTiming timing = ShortWindowUpdateTiming();
        timing.reconnectPollMs = 100;
        StartUpdateSuite(timing);
    }
};

TEST_F(GoldenNoReturn, ModuleThatNeverReturnsAndItsPutBackOnConnection)
{
    for (const GoldenModule* module : {&kOneLan, &kTwoLan}) {
        ASSERT_TRUE(Select(*module));
        ASSERT_TRUE(sim->SetFaults(module->serial, "noreturn=1"));
        Record(
            "update_never_returns", *module,
            [&] {
                Update({"file:IMAGE", "&Confirm", "&Confirm", "&Reboot"},
                       "Update Failed: Could not reconnect with module");
                // The user looks for modules again (F5), which connects the other one.
                MenuAction("&Refresh")->trigger();
            },
            &Other(*module));
        ASSERT_TRUE(sim->SetFaults(module->serial, "noreturn=0"));
        // Back again: its update state is put back when the window connects it. Meanwhile the
        // other module is the one polled.
        RecordFrom(
            LastPollStart(Other(*module)), "pending_put_back", *module,
            [&] {
                ASSERT_TRUE(sim->Plug(module->serial));
                ASSERT_TRUE(WaitFor([&] { return EntryOf(*module) >= 0; }, 15000));
                ASSERT_TRUE(Choose(*module));
            },
            module);
    }
}
