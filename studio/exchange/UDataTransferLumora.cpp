/*
 * Exchanges data with a peer program in two ways. Parameters are asked for with a request line,
 * and the answer comes back through a receiver listening in the exchange folder. Results are
 * written as a staged file in that folder and then announced to the peer by a call.
 * GetLumoraParameters runs a local event loop that ends on the first of three events: the answer
 * arriving, the connection closing before the request went out, or the time-out.
 * SendMeasurementResult builds the file content with TransferEntries, which formats each value
 * with FormatTransferValue, and names the file with GetTransferFileName.
 */
#include "studio/exchange/UDataTransferLumora.h"

#include "studio/exchange/ExchangeConnection.h"
#include "studio/exchange/ExchangeMessages.h"
#include "studio/exchange/LumoraParameters.h"
#include "studio/exchange/ParameterReceiver.h"
#include "studio/exchange/PeerCall.h"
#include "studio/model/StagedFile.h"
#include "studio/model/UQLXMeasurement.h"
#include "studio/model/UQLXMeasurementConfiguration.h"

#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>
#include <memory>

namespace qlx::studio {

TDataTransferLumora::TDataTransferLumora(QString ALumoraMessagingWindowHandle, QString AExchangeFolder)
    : FLumoraMessagingWindowHandle(std::move(ALumoraMessagingWindowHandle))
    , FExchangeFolder(std::move(AExchangeFolder))
{
}

std::optional<QStringList> TDataTransferLumora::GetLumoraParameters()
{
    TParameterReceiver receiver;
    // Without a peer handle, or without a receiver that could start listening, no answer can come,
    // so no request is sent and no loop is run.
    if (FLumoraMessagingWindowHandle.isEmpty() || !receiver.Listen(FExchangeFolder))
        return std::nullopt;

    QEventLoop loop;
    std::optional<QString> received;
    // This flag guards exec below, because finish can run before exec is reached, and a quit
    // issued before exec does not end a later exec.
    bool finished = false;
    bool requestSent = false;
    const auto finish = [&] {
        finished = true;
        loop.quit();
    };
    QObject::connect(&receiver, &TParameterReceiver::ParametersReceived, &loop, [&](const QString& text) {
        received = text;
        finish();
    });
    // The request goes out without waiting for Lumora to handle it; only a
    // peer that cannot be reached at all ends the wait early.
    const std::unique_ptr<TExchangeConnection> request(TExchangeConnection::ConnectTo(FLumoraMessagingWindowHandle));
    // The request is sent only once the connection stands; requestSent then marks the close that
    // follows SendAndClose as the normal end of sending.
    QObject::connect(request.get(), &TExchangeConnection::Connected, &loop, [&] {
        requestSent = true;
        request->SendAndClose(ParameterRequestLine(receiver.Path()));
    });
    // A close before Connected means the peer could not be reached, so waiting for the answer
    // would only run into the time-out.
    QObject::connect(request.get(), &TExchangeConnection::Closed, &loop, [&] {
        if (!requestSent)
            finish();
    });
    QTimer::singleShot(FParameterTimeout, &loop, finish);
    // The window goes on drawing and the sockets run, but the user's clicks
    // wait: a second click on "ALL" or "ONE" during the wait would start a
    // series inside the one that is starting and measure too many fruits.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // A time-out or an unreachable peer leaves received empty, and the caller gets no list.
    if (!received)
        return std::nullopt;
    return SplitParameterLines(*received);
}

bool TDataTransferLumora::SendMeasurementResult(const TQLXMeasurement& AMeasurement,
                                                const TQLXMeasurementConfiguration& AMeasurementConfiguration)
{
    if (FExchangeFolder.isEmpty() || FLumoraMessagingWindowHandle.isEmpty())
        return false;
    // bounded(2147483646u) draws from 0 to 2147483645, the same range the setter documents; a set
    // source replaces the random draw.
    const quint32 number = FTransferNumberSource ? FTransferNumberSource()
                                                 : QRandomGenerator::global()->bounded(2147483646u);
    const QString fileName = GetTransferFileName(number);
    // The content is written under a hidden temporary name with mode 0600 less the umask, and gets
    // the transfer name only when complete, so the peer never finds a partial file under it.
    TStagedFile file(FExchangeFolder, QStringLiteral("lmtf%1").arg(number),
                     TransferEntries(AMeasurement, AMeasurementConfiguration).FileContent(), 0600);
    // Any older file with the same number is removed first; failures raise EQLXError, so the peer
    // is called only once the file is in place.
    file.PublishReplacing(fileName);
    const std::optional<TCallResult> answer =
        CallPeer(FLumoraMessagingWindowHandle, ResultTransferLine(number), FTransferTimeout);
    // Only the agreed identifier counts as taken; no answer within FTransferTimeout, or any other
    // result, gives false.
    return answer && answer->Result == LumoraDataIdentifier;
}

QString TDataTransferLumora::GetTransferFileName(quint32 ATransferNumber) const
{
    return QStringLiteral("%1/lmtf%2").arg(FExchangeFolder).arg(ATransferNumber);
}

QString TDataTransferLumora::FormatTransferValue(const TResultNumber& AValue)
{
    // The value as shown, with three decimals and "." whatever the locale.
    return AValue.IsNumber() ? QString::number(AValue.Shown(), 'f', 3) : QStringLiteral("-");
}

TTransferEntries TDataTransferLumora::TransferEntries(const TQLXMeasurement& AMeasurement,
                                                      const TQLXMeasurementConfiguration& AMeasurementConfiguration)
{
    TTransferEntries entries;
    // Every value of every evaluation the measurement ran is entered under its internal name as
    // formatted text.
    for (const IQLXMeasurementEvaluationPtr& evaluation : AMeasurement.Evaluations())
        for (const TQLXMeasurementEvaluationValue& value : evaluation->GetValues())
            entries.SetValue(value.ValueInternalName, FormatTransferValue(value.Value));
    entries.SetValue(QStringLiteral("RAW-DATA"), AMeasurement.GetDataPointsAsString());
    entries.SetValue(QStringLiteral("CONFIGURATION-NAME"), AMeasurementConfiguration.MeasurementEvaluation().Name());
    entries.SetValue(QStringLiteral("CONFIGURATION"), AMeasurementConfiguration.ToJSON());
    return entries;
}

} // namespace qlx::studio
