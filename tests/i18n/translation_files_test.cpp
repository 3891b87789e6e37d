// The translation files: every entry translated, the translation keeps the source's placeholders,
// mnemonic, line breaks and the spaces at its ends (several texts are put together from pieces),
// and the program's compiled-in translations say the same as the files.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace {

struct Entry {
    QString context;
    QString source;
    QString translation;
    QString type;    // "unfinished", "vanished", "obsolete" or empty
    QString comment; // the disambiguation of a source used with two meanings
};

std::vector<Entry> ReadTs(const QString& path)
{
    std::vector<Entry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QXmlStreamReader xml(&file);
    QString context;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"source") {
            entry = Entry{context, xml.readElementText(), {}, {}, {}};
        } else if (xml.name() == u"comment") {
            entry.comment = xml.readElementText();
        } else if (xml.name() == u"translation") {
            entry.type = xml.attributes().value("type").toString();
            entry.translation = xml.readElementText();
            entries.push_back(entry);
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return entries;
}

QStringList Placeholders(const QString& text)
{
    QStringList found;
    for (const auto& match : QRegularExpression("%(\\d+)").globalMatch(text))
        found << match.captured(0);
    found.sort();
    return found;
}

// Keyboard mnemonics: "&x" that is neither "&&" nor an entity such as "&copy;".
int Mnemonics(const QString& text)
{
    QString plain = text;
    plain.remove(QRegularExpression("&[a-z]+;")).remove("&&");
    return int(plain.count('&'));
}

bool StartsWithSpace(const QString& text)
{
    return !text.isEmpty() && text.front().isSpace();
}

bool EndsWithSpace(const QString& text)
{
    return !text.isEmpty() && text.back().isSpace();
}

class TranslationFile : public ::testing::TestWithParam<const char*>
{
protected:
    QString Path() const { return QDir(QLIX_TS_DIR).filePath(QString("qlixconfig_%1.ts").arg(GetParam())); }
};

} // namespace

TEST_P(TranslationFile, EveryEntryIsTranslatedAndKeepsWhatTheProgramFillsIn)
{
    const std::vector<Entry> entries = ReadTs(Path());
    ASSERT_GT(entries.size(), 100u) << Path().toStdString();
    for (const Entry& e : entries) {
        SCOPED_TRACE((e.context + ": " + e.source).toStdString());
        EXPECT_TRUE(e.type.isEmpty()) << e.type.toStdString();
        EXPECT_FALSE(e.translation.trimmed().isEmpty());
        EXPECT_EQ(Placeholders(e.translation), Placeholders(e.source));
        EXPECT_EQ(Mnemonics(e.translation), Mnemonics(e.source)) << e.translation.toStdString();
        EXPECT_EQ(e.translation.count('\n'), e.source.count('\n')) << e.translation.toStdString();
        // A piece that the program joins to a name keeps its space there.
        if (StartsWithSpace(e.source)) {
            EXPECT_TRUE(StartsWithSpace(e.translation)) << e.translation.toStdString();
        }
        if (EndsWithSpace(e.source)) {
            EXPECT_TRUE(EndsWithSpace(e.translation)) << e.translation.toStdString();
        }
    }
}

TEST_P(TranslationFile, CompiledIntoTheProgramAsWritten)
{
    QTranslator translator;
    ASSERT_TRUE(translator.load(QString(":/i18n/qlixconfig_%1.qm").arg(GetParam())));
    const std::vector<Entry> entries = ReadTs(Path());
    ASSERT_FALSE(entries.empty());
    for (const Entry& e : entries)
        EXPECT_EQ(translator.translate(e.context.toUtf8(), e.source.toUtf8(),
                                       e.comment.isEmpty() ? nullptr : e.comment.toUtf8().constData()),
                  e.translation)
            << (e.context + ": " + e.source).toStdString();
}

// Texts shown at the same time never share a mnemonic letter: the menu bar with the buttons of
// each page tab, the items of each menu, the buttons of a confirmation box, the update history box
// and the plan box.
TEST_P(TranslationFile, TextsShownTogetherHaveDistinctMnemonics)
{
    const QStringList menuBar = {"&File", "&Edit", "&Help"};
    const std::vector<QStringList> groups = {
        menuBar + QStringList{"&Apply", "&Open Web Page"},
        menuBar + QStringList{"&Browse..."},
        menuBar + QStringList{"&Set System Name", "&Disable"},
        {"&Revert to Factory Settings", "&Save Settings...", "&Open Settings...", "&Refresh", "Update &History...",
         "Apply &Plan...", "E&xport Plan..."},
        {"&Serial number:", "&Export CSV...", "&Close"},
        {"&Modules:", "&Apply Plan", "Ca&ncel", "&Close"},
        {"Cu&t", "&Copy", "&Paste"},
        {"&About", "&Manual"},
        {"&Confirm", "&Cancel"},
    };
    std::map<QString, QString> translated;
    for (const Entry& e : ReadTs(Path()))
        translated[e.source] = e.translation;
    for (const QStringList& group : groups) {
        // Only the translations: the English texts are given ("&Confirm" and "&Cancel" share a letter).
        QStringList texts;
        QStringList letters;
        for (const QString& source : group) {
            ASSERT_TRUE(translated.count(source)) << source.toStdString();
            const QString text = translated[source];
            const qsizetype at = text.indexOf('&');
            ASSERT_GE(at, 0) << text.toStdString();
            texts << text;
            letters << text.mid(at + 1, 1).toLower();
        }
        QStringList distinct = letters;
        distinct.removeDuplicates();
        EXPECT_EQ(distinct.size(), letters.size()) << texts.join(", ").toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslationFile, ::testing::Values("de", "fr"));

// One term for one thing in each language, in the words a user of the module knows: the texts
// that name it (matched on context, source and disambiguation) say it the same way everywhere.
TEST(TranslationFiles, OneTermForEachThing)
{
    struct Term {
        const char* language;
        const char* context; // regular expressions
        const char* source;
        const char* comment;
        const char* required; // in every translation of a matching entry; empty: none
        const char* wrong;    // in none of them; empty: none
    };
    const Term terms[] = {
        {"de", ".", "Media\\sLAN|Media Network|media LAN", "", "Medien-", "Media"},
        {"de", ".", "Control\\sLAN|Control Network", "", "Steuer-\\s?LAN", ""},
        {"de", ".", "^For latest firmware:$", "", "Neueste", ""},
        {"de", ".", "^Power\\sStatus$", "", "", "Power"},
        {"de", ".", "Software Update", "", "Firmware-", "Software"},
        {"fr", ".", "[Ss]ubnet [Mm]ask", "", "sous-réseau", ""},
        {"fr", ".", "^USB\\sStorage$", "", "Stockage", "Clé"},
        {"fr", ".", "^Installed:$", "", "Version", ""},
        {"fr", ".", "^USB\\sConfig$", "", "^Config\\sUSB$", ""},
        {"fr", "Ui$", "^(Enabled|Disabled)$", "", "", "ée$"},        // the UPnP host
        {"fr", ".", "^(Enabled|Disabled)$", "UPnP host", "", "ée$"}, // "l'hôte": masculine
        {"de", ".", "^Unknown \\(%1\\)$", "", "Unbekannt", ""},
        {"fr", ".", "^Unknown \\(%1\\)$", "", "Inconnu", ""},
    };
    for (const Term& t : terms) {
        SCOPED_TRACE(std::string(t.language) + ": " + t.source);
        const QRegularExpression context(t.context);
        const QRegularExpression source(t.source);
        const QRegularExpression required(t.required);
        const QRegularExpression wrong(t.wrong);
        int matched = 0;
        for (const Entry& e : ReadTs(QDir(QLIX_TS_DIR).filePath(QString("qlixconfig_%1.ts").arg(t.language)))) {
            if (!context.match(e.context).hasMatch() || !source.match(e.source).hasMatch() || e.comment != t.comment)
                continue;
            ++matched;
            if (*t.required) {
                EXPECT_TRUE(required.match(e.translation).hasMatch()) << e.translation.toStdString();
            }
            if (*t.wrong) {
                EXPECT_FALSE(wrong.match(e.translation).hasMatch()) << e.translation.toStdString();
            }
        }
        EXPECT_GT(matched, 0);
    }
}

TEST(TranslationFiles, TheMnemonicCheckSeesMnemonicsOnly)
{
    EXPECT_EQ(Mnemonics("&Apply"), 1);
    EXPECT_EQ(Mnemonics("Copyright &copy; %3"), 0);
    EXPECT_EQ(Mnemonics("Fish && Chips"), 0);
    EXPECT_EQ(Placeholders("%2 of %1, %10"), QStringList({"%1", "%10", "%2"}));
}
