// The ABRASF lot consultation as a city answers it, for the tests that stand in for the city: the lot's situation,
// then the lot with its NFS-e, each in the city's namespace; and a lot the city received but has not processed yet.
#pragma once

#include <QString>

namespace ConsultaLoteNfseTeste
{
// The city's two consultation answers: the lot's situation, then the lot.
struct TnConsultaTeste {
    QString Situacao, Lote;
};

// Lot 7 in situation `situacao` (1 not received, 2 not processed, 3 processed with errors, 4 processed), and the lot
// answer listing `nfse` (its CompNfse elements), both in namespace `ns`.
inline TnConsultaTeste Consulta(const QString &ns, const QString &nfse, int situacao = 4)
{
    return {QString::fromUtf8("<ConsultarSituacaoLoteRpsResposta xmlns=\"%1\"><NumeroLote>7</NumeroLote><Situacao>%2"
                              "</Situacao></ConsultarSituacaoLoteRpsResposta>")
                .arg(ns)
                .arg(situacao),
            QString::fromUtf8("<ConsultarLoteRpsResposta xmlns=\"%1\"><ListaNfse>%2</ListaNfse>"
                              "</ConsultarLoteRpsResposta>")
                .arg(ns, nfse)};
}

// The city's word, in its message list, that lot 7 is still being processed.
inline constexpr const char *kCodigoEmProcessamento = "E92";
inline constexpr const char *kMensagemEmProcessamento = "Lote ainda em processamento";

// Lot 7 received and not processed yet: situation 2, and asked for its NFS-e the city answers with its message list
// (a lot answer holds either NFS-e or messages, never an empty list of NFS-e).
inline TnConsultaTeste EmProcessamento(const QString &ns)
{
    TnConsultaTeste c = Consulta(ns, QString(), 2);
    c.Lote =
        QString::fromUtf8("<ConsultarLoteRpsResposta xmlns=\"%1\"><ListaMensagemRetorno><MensagemRetorno><Codigo>%2"
                          "</Codigo><Mensagem>%3</Mensagem><Correcao>Consulte o lote mais tarde</Correcao>"
                          "</MensagemRetorno></ListaMensagemRetorno></ConsultarLoteRpsResposta>")
            .arg(ns, QString::fromUtf8(kCodigoEmProcessamento), QString::fromUtf8(kMensagemEmProcessamento));
    return c;
}
// The ABRASF 2.0x lot answer, which carries the lot's situation itself (these cities have no situation request):
// lot 7 in situation `situacao` listing `nfse` (its CompNfse elements), then the city's alerts `alertas` (its
// MensagemRetorno elements), in namespace `ns`.
inline QString Consulta2(const QString &ns, const QString &nfse, int situacao = 4, const QString &alertas = QString())
{
    return QString::fromUtf8("<ConsultarLoteRpsResposta xmlns=\"%1\"><Situacao>%2</Situacao><ListaNfse>%3%4</ListaNfse>"
                             "</ConsultarLoteRpsResposta>")
        .arg(ns)
        .arg(situacao)
        .arg(nfse, alertas.isEmpty()
                       ? QString()
                       : QString::fromUtf8("<ListaMensagemAlertaRetorno>%1</ListaMensagemAlertaRetorno>").arg(alertas));
}

// The ABRASF 2.0x answer for lot 7 received and not processed yet: situation 2 and the city's message list.
inline QString EmProcessamento2(const QString &ns)
{
    return QString::fromUtf8(
               "<ConsultarLoteRpsResposta xmlns=\"%1\"><Situacao>2</Situacao><ListaMensagemRetorno>"
               "<MensagemRetorno><Codigo>%2</Codigo><Mensagem>%3</Mensagem><Correcao>Consulte o lote "
               "mais tarde</Correcao></MensagemRetorno></ListaMensagemRetorno></ConsultarLoteRpsResposta>")
        .arg(ns, QString::fromUtf8(kCodigoEmProcessamento), QString::fromUtf8(kMensagemEmProcessamento));
}
} // namespace ConsultaLoteNfseTeste
