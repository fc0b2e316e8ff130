/*
 * Loads, saves and names measurement configurations. The file is XML whose root holds one
 * evaluation configuration with a name, a comment, a displacement resolution and one element per
 * evaluation. LoadFromFile checks this structure step by step and creates each evaluation through
 * the class register. WriteToFile builds the same structure from each evaluation's own serialized
 * element. File names come from the configuration name, with invalid characters replaced and the
 * length limited; ToJSON gives the text the data exchange takes. Failed checks throw EQLXError
 * with the texts passed to require.
 */
#include "studio/model/UQLXMeasurementConfiguration.h"

#include "studio/model/FileNameLength.h"
#include "studio/model/QLXError.h"
#include "studio/model/UClassRegister.h"
#include "studio/model/UXMLDocHelper.h"

#include <QDir>
#include <QFile>

namespace qlx::studio {
namespace {

const QString ConfigurationElement = QStringLiteral("MeasurementConfiguration");
const QString EvaluationConfigurationElement = QStringLiteral("MeasurementEvaluationConfiguration");
const QString EvaluationElement = QStringLiteral("MeasurementEvaluation");

void require(bool done, const QString& message)
{
    if (!done)
        throw EQLXError(message);
}

// Latin-1 is used for the char texts, which are plain ASCII messages here.
void require(bool done, const char* message)
{
    require(done, QString::fromLatin1(message));
}

bool resolutionFromText(const QString& text, TDisplacementResolution& resolution)
{
    bool isNumber = false;
    const int ordinal = text.toInt(&isNumber, 10);
    // Only base-10 integers from dr05 to dr001 are accepted; any other text gives false and leaves
    // resolution unchanged.
    if (!isNumber || ordinal < dr05 || ordinal > dr001)
        return false;
    resolution = TDisplacementResolution(ordinal);
    return true;
}

const char* resolutionName(TDisplacementResolution resolution)
{
    switch (resolution) {
    case dr05: return "dr05";
    case dr01: return "dr01";
    case dr001: return "dr001";
    }
    // Reached only for a value outside the three named ones, which gives an empty name.
    return "";
}

// JSON string as the data exchange expects it: "/" escaped as "\/", control
// characters escaped, everything else as UTF-8.
QString jsonString(const QString& text)
{
    QString out = QStringLiteral("\"");
    // The loop runs over UTF-16 units; surrogate pairs pass through unchanged and become UTF-8
    // when the text is encoded.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'/': out += QStringLiteral("\\/"); break;
        case u'\b': out += QStringLiteral("\\b"); break;
        case u'\f': out += QStringLiteral("\\f"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
            else
                out += c;
        }
    }
    return out + u'"';
}

} // namespace

QString ReplaceInvalidFileNameChars(const QString& AFileName)
{
    static const QString invalid = QStringLiteral("\"*/:<>?\\|");
    QString name = AFileName;
    for (QChar& c : name) {
        // Control characters and the listed characters each become "_", so the length stays the
        // same; for example, "A/B:1" gives "A_B_1".
        if (c.unicode() < 32 || invalid.contains(c))
            c = u'_';
    }
    return name;
}

QString ConfigurationFileName(const QString& AName)
{
    const QString extension = QStringLiteral(".config");
    // The file is written through a temporary "<name>.XXXXXX" beside it.
    constexpr int SaveFileSuffixBytes = 7;
    // The reserve is 7 bytes for ".config" plus 7 for the save suffix, which leaves at most 241
    // bytes for the name part; characters are replaced before shortening, so the hash covers the
    // replaced name.
    return ShortenedFileNamePart(ReplaceInvalidFileNameChars(AName), int(extension.size()) + SaveFileSuffixBytes)
        + extension;
}

TQLXMeasurementConfiguration::TQLXMeasurementConfiguration()
    : TQLXMeasurementConfiguration(std::make_unique<TQLXMeasurementEvaluationConfiguration>(),
                                   std::make_unique<TQLXDeviceConfiguration>())
{
}

TQLXMeasurementConfiguration::TQLXMeasurementConfiguration(
    std::unique_ptr<TQLXMeasurementEvaluationConfiguration> AQLXMeasurementEvaluationConfiguration,
    std::unique_ptr<TQLXDeviceConfiguration> AQLXDeviceConfiguration)
    : FMeasurementEvaluation(AQLXMeasurementEvaluationConfiguration
                                 ? std::move(AQLXMeasurementEvaluationConfiguration)
                                 : std::make_unique<TQLXMeasurementEvaluationConfiguration>())
    , FDevice(AQLXDeviceConfiguration ? std::move(AQLXDeviceConfiguration) : std::make_unique<TQLXDeviceConfiguration>())
{
}

std::unique_ptr<TQLXMeasurementConfiguration> TQLXMeasurementConfiguration::LoadFromFile(
    const QString& AFilename, const TClassRegister& AClassRegister)
{
    QString reason;
    const auto doc = XMLDocHelper::CreateXMLDocumentFromFile(AFilename, &reason);
    if (!doc)
        throw EQLXError(QStringLiteral("Failed to load XML document from configuration file \"%1\"!").arg(AFilename),
                        reason);
    const pugi::xml_node root = doc->document_element();
    // The root's name is compared as UTF-8 bytes, the form in which pugixml gives it.
    require(ConfigurationElement.toUtf8() == root.name(),
            "Node name of measurement configuration node is not MeasurementConfiguration!");
    const pugi::xml_node node = XMLDocHelper::FirstChildElement(root, EvaluationConfigurationElement);
    require(bool(node), "MeasurementEvaluationConfiguration node not found!");

    // Starts from a default configuration; only the evaluation part is filled from the file, and
    // the device part keeps its defaults.
    auto configuration = std::make_unique<TQLXMeasurementConfiguration>();
    TQLXMeasurementEvaluationConfiguration& evaluation = configuration->MeasurementEvaluation();
    QString text;
    require(XMLDocHelper::GetAttributeValueFromXMLNode(node, QStringLiteral("Name"), text),
            "Name attribute of MeasurementEvaluationConfiguration node missing!");
    evaluation.SetName(text);
    require(XMLDocHelper::GetAttributeValueFromXMLNode(node, QStringLiteral("Comment"), text),
            "Comment attribute of MeasurementEvaluationConfiguration node missing!");
    evaluation.SetComment(text);
    require(XMLDocHelper::GetAttributeValueFromXMLNode(node, QStringLiteral("DisplacementResolution"), text),
            "DisplacementResolution attribute of MeasurementEvaluationConfiguration node missing!");
    // dr05 is only an initial value: it is overwritten on success, and on failure require throws.
    TDisplacementResolution resolution = dr05;
    require(resolutionFromText(text, resolution),
            "Failed to convert value of DisplacementResolution attribute in corresponding data type!");
    evaluation.SetDisplacementResolution(resolution);

    const std::vector<pugi::xml_node> evaluationNodes = XMLDocHelper::ChildElements(node, EvaluationElement);
    require(!evaluationNodes.empty(), "No MeasurementEvaluation nodes found!");
    // The count is checked before any evaluation is created, so a file with too many creates none.
    require(evaluationNodes.size() <= std::size_t(MaxEvaluationsPerConfiguration),
            QStringLiteral("The configuration holds %1 evaluations; at most %2 are allowed!")
                .arg(evaluationNodes.size())
                .arg(MaxEvaluationsPerConfiguration));
    for (const pugi::xml_node& evaluationNode : evaluationNodes) {
        QString type;
        require(XMLDocHelper::GetAttributeValueFromXMLNode(evaluationNode, QStringLiteral("Type"), type),
                "Type attribute of MeasurementEvaluation node missing!");
        const IQLXMeasurementEvaluationPtr instance = AClassRegister.GetClassFromName(type).Create();
        require(instance != nullptr, QStringLiteral("Failed to create class instance of type %1!").arg(type));
        // If Deserialize throws, the half-built configuration is freed with its unique_ptr and the
        // error goes on to the caller.
        instance->Deserialize(evaluationNode);
        evaluation.Evaluations().push_back(instance);
    }
    // Set only after everything has loaded, so Delete and ToJSON refer to the file the
    // configuration came from.
    configuration->FFilename = AFilename;
    return configuration;
}

void TQLXMeasurementConfiguration::WriteToFile(const QString& AFilename)
{
    const auto doc = XMLDocHelper::CreateXMLDocument();
    require(doc != nullptr, "Failed to create XML document!");
    require(XMLDocHelper::CreateXMLDocumentElement(*doc, ConfigurationElement),
            "Failed to create MeasurementConfiguration document element!");
    pugi::xml_node node = XMLDocHelper::AddXMLNode(doc->document_element(), EvaluationConfigurationElement);
    require(XMLDocHelper::AddAttributeToXMLNode(node, QStringLiteral("Name"), FMeasurementEvaluation->Name()),
            "Failed to add Name attribute to MeasurementEvaluationConfiguration node!");
    require(XMLDocHelper::AddAttributeToXMLNode(node, QStringLiteral("Comment"), FMeasurementEvaluation->Comment()),
            "Failed to add Comment attribute to MeasurementEvaluationConfiguration node!");
    // The resolution is written as its ordinal, the form resolutionFromText reads back.
    require(XMLDocHelper::AddAttributeToXMLNode(node, QStringLiteral("DisplacementResolution"),
                                                QString::number(int(FMeasurementEvaluation->DisplacementResolution()))),
            "Failed to add DisplacementResolution attribute to MeasurementEvaluationConfiguration node!");
    for (const IQLXMeasurementEvaluationPtr& evaluation : FMeasurementEvaluation->Evaluations()) {
        const auto evaluationDoc = evaluation->Serialize();
        // The element is copied, so each evaluation's temporary document can be freed at the end
        // of its iteration.
        node.append_copy(evaluationDoc->document_element());
    }
    QString error;
    // The saver's error text becomes the exception's message.
    require(XMLDocHelper::SaveXMLDocumentToFile(*doc, AFilename, error), error);
    // Updated only after a successful save, so a failed write leaves the previous file name.
    FFilename = AFilename;
}

QString TQLXMeasurementConfiguration::FileNameIn(const QString& AFolder) const
{
    QString folder = AFolder;
    // Adds "/" unless the folder already ends in "/" or the native separator; for example, folder
    // "cfg" and name "A/B" give "cfg/A_B.config".
    if (!folder.endsWith(u'/') && !folder.endsWith(QDir::separator()))
        folder += u'/';
    return folder + ConfigurationFileName(FMeasurementEvaluation->Name());
}

void TQLXMeasurementConfiguration::WriteToFolder(const QString& AFolder)
{
    WriteToFile(FileNameIn(AFolder));
}

void TQLXMeasurementConfiguration::Delete() const
{
    // Removes the file the configuration was last loaded from or written to; the result of the
    // removal is not checked.
    QFile::remove(FFilename);
}

QString TQLXMeasurementConfiguration::ToJSON() const
{
    // The device part is always an empty object. Filename, name and comment go through jsonString,
    // and the resolution appears as its quoted enumerator name, e.g. "dr01".
    return QStringLiteral("{\"filename\":%1,\"measurementEvaluation\":{\"name\":%2,\"comment\":%3,"
                          "\"displacementResolution\":\"%4\"},\"device\":{}}")
        .arg(jsonString(FFilename), jsonString(FMeasurementEvaluation->Name()),
             jsonString(FMeasurementEvaluation->Comment()),
             QString::fromLatin1(resolutionName(FMeasurementEvaluation->DisplacementResolution())));
}

} // namespace qlx::studio
