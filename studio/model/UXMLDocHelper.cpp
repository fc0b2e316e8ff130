/*
 * Wraps pugixml for reading and writing the configuration XML. Reading checks that the path is an
 * existing regular file no larger than MaxDocumentFileSize, reads at most one byte over the limit,
 * and parses it; each failure becomes a reason string. Writing serializes through CrLfWriter into
 * memory with two-space indents and then commits through QSaveFile. Attribute writes filter values
 * through XMLCharactersOnly, and the child lookups compare element names as UTF-8 bytes.
 */
#include "studio/model/UXMLDocHelper.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <new>

namespace qlx::studio {
namespace {

bool isXmlChar(char32_t c)
{
    // Below 0x20 only tab, line feed and carriage return pass.
    if (c < 0x20)
        return c == u'\t' || c == u'\n' || c == u'\r';
    return c != 0xFFFE && c != 0xFFFF;
}

// Collects the document with CR LF line ends; attribute values escape their
// own line breaks, so every "\n" here ends a line of the layout.
class CrLfWriter final : public pugi::xml_writer {
public:
    // pugixml may call this several times, and each chunk is converted on its own. Since "\n" is a
    // single byte it never spans two calls, so "a\nb" always becomes "a\r\nb".
    void write(const void* data, size_t size) override
    {
        const char* bytes = static_cast<const char*>(data);
        for (size_t i = 0; i < size; ++i) {
            if (bytes[i] == '\n')
                text += '\r';
            text += bytes[i];
        }
    }
    QByteArray text;
};

} // namespace

QString XMLDocHelper::XMLCharactersOnly(const QString& AText)
{
    QString kept;
    kept.reserve(AText.size());
    // toUcs4 joins surrogate pairs, so characters above U+FFFF are tested and kept whole.
    for (const char32_t c : AText.toUcs4()) {
        if (isXmlChar(c))
            kept += QString::fromUcs4(&c, 1);
    }
    return kept;
}

std::unique_ptr<pugi::xml_document> XMLDocHelper::CreateXMLDocument()
{
    // A failed allocation gives null instead of throwing, which keeps this class free of throws;
    // callers test for null.
    return std::unique_ptr<pugi::xml_document>(new (std::nothrow) pugi::xml_document);
}

std::unique_ptr<pugi::xml_document> XMLDocHelper::CreateXMLDocumentFromFile(const QString& AFilename,
                                                                           QString* AReason)
{
    QString ignored;
    // When the caller passes no pointer, the reason goes to a local, so the code below can write
    // it unconditionally.
    QString& reason = AReason ? *AReason : ignored;
    // The limit of 1048576 bytes is shown as 1024 KiB.
    const auto tooLarge = [&](qint64 size) {
        reason = QStringLiteral("The file is larger than %1 KiB (%2 bytes).")
                     .arg(MaxDocumentFileSize / 1024)
                     .arg(size);
        return nullptr;
    };
    // Only regular files: opening a pipe or a device would wait or read forever.
    const QFileInfo info(AFilename);
    if (!info.exists()) {
        reason = QStringLiteral("The file does not exist.");
        return nullptr;
    }
    if (!info.isFile()) {
        reason = info.isDir() ? QStringLiteral("It is a folder, not a file.")
                              : QStringLiteral("It is not a regular file.");
        return nullptr;
    }
    // Checked before opening, so a huge file is never read.
    if (info.size() > MaxDocumentFileSize)
        return tooLarge(info.size());
    auto doc = CreateXMLDocument();
    QFile file(AFilename);
    // A failed document allocation gets the same "cannot be read" text as a failed open.
    if (!doc || !file.open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("The file cannot be read: %1.").arg(file.errorString());
        return nullptr;
    }
    // One byte more than the limit shows a file that grew in the meantime.
    const QByteArray content = file.read(MaxDocumentFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        reason = QStringLiteral("The file cannot be read: %1.").arg(file.errorString());
        return nullptr;
    }
    // Catches a file that grew past the limit after the size check.
    if (content.size() > MaxDocumentFileSize)
        return tooLarge(content.size());
    const pugi::xml_parse_result parsed = doc->load_buffer(content.constData(), size_t(content.size()));
    if (!parsed) {
        // Only a missing root element in a file that is blank after trimming reads "empty"; a file
        // holding only a comment gets the not-well-formed text with pugixml's byte offset.
        reason = parsed.status == pugi::status_no_document_element && content.trimmed().isEmpty()
                     ? QStringLiteral("The file is empty.")
                     : QStringLiteral("The file is not well-formed XML: %1 at byte %2 of %3.")
                           .arg(QString::fromUtf8(parsed.description()))
                           .arg(parsed.offset)
                           .arg(content.size());
        return nullptr;
    }
    return doc;
}

bool XMLDocHelper::SaveXMLDocumentToFile(const pugi::xml_document& AXMLDoc, const QString& AFilename,
                                         QString& AError)
{
    CrLfWriter writer;
    AXMLDoc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    // QSaveFile commits even when a buffered write fell short (a full disk),
    // so the flush is checked before the rename.
    QSaveFile file(AFilename);
    // The checks short-circuit; returning before commit leaves QSaveFile to discard its temporary
    // file, so the target is untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(writer.text) != writer.text.size() || !file.flush()
        || !file.commit()) {
        AError = QStringLiteral("Cannot write file \"%1\": %2").arg(AFilename, file.errorString());
        return false;
    }
    return true;
}

bool XMLDocHelper::CreateXMLDocumentElement(pugi::xml_document& AXMLDoc, const QString& AElementName)
{
    // Removing the old root first keeps a single document element.
    if (pugi::xml_node old = AXMLDoc.document_element())
        AXMLDoc.remove_child(old);
    return bool(AXMLDoc.append_child(AElementName.toUtf8().constData()));
}

bool XMLDocHelper::GetAttributeValueFromXMLNode(const pugi::xml_node& AXMLNode, const QString& AName,
                                                QString& AValue)
{
    const pugi::xml_attribute attribute = AXMLNode.attribute(AName.toUtf8().constData());
    if (!attribute)
        return false;
    // A present but empty attribute gives an empty string and true.
    AValue = QString::fromUtf8(attribute.value());
    return true;
}

bool XMLDocHelper::AddAttributeToXMLNode(pugi::xml_node AXMLNode, const QString& AName, const QString& AValue)
{
    // Only element nodes take attributes; a null node fails here.
    if (AXMLNode.type() != pugi::node_element)
        return false;
    const QByteArray name = AName.toUtf8();
    // An existing attribute is reused, so the value changes in place and no duplicate name
    // appears.
    pugi::xml_attribute attribute = AXMLNode.attribute(name.constData());
    if (!attribute)
        attribute = AXMLNode.append_attribute(name.constData());
    return attribute && attribute.set_value(XMLCharactersOnly(AValue).toUtf8().constData());
}

pugi::xml_node XMLDocHelper::AddXMLNode(pugi::xml_node AParentXMLNode, const QString& AName)
{
    // A null parent gives a null node rather than a call on it.
    if (!AParentXMLNode)
        return {};
    return AParentXMLNode.append_child(AName.toUtf8().constData());
}

pugi::xml_node XMLDocHelper::FirstChildElement(const pugi::xml_node& AXMLNode, const QString& AName)
{
    const QByteArray name = AName.toUtf8();
    for (const pugi::xml_node child : AXMLNode.children()) {
        // Text, comment and other non-element children are skipped; the name match is exact and
        // case-sensitive.
        if (child.type() == pugi::node_element && name == child.name())
            return child;
    }
    return {};
}

std::vector<pugi::xml_node> XMLDocHelper::ChildElements(const pugi::xml_node& AXMLNode, const QString& AName)
{
    const QByteArray name = AName.toUtf8();
    std::vector<pugi::xml_node> elements;
    // Matches are collected in document order.
    for (const pugi::xml_node child : AXMLNode.children()) {
        if (child.type() == pugi::node_element && name == child.name())
            elements.push_back(child);
    }
    return elements;
}

} // namespace qlx::studio
