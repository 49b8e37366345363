// Invoice generation: the RPS complement of every invoice of an office that issues NFS-e.
//
// The complement (cdsServicoNotaComplem, written to SERVICONOTACOMPLEM with the
// invoices) carries what the NFS-e generators read: nature of the operation,
// special regime, places of provision and taxation, CNAE and municipal tax code.
// Its rules depend on the office's NFS-e system, named by number only.
#include "billing/processes/KalvoDPGerarNotaFiscal.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"

namespace
{

// Takes: "posterior ou igual" / "anterior", the reference date, the layout version "2" / "1".
const char *const KalvoSSituacaoRPSInvalidaSaoPauloSP =
    "A situação tributária do RPS (configuração do escritório) não serve para notas com data de emissão %1 a %2: "
    "informe a situação da versão %3 do RPS de São Paulo-SP.";

} // namespace

bool TKalvoDPGerarNotaFiscal::UsaCodigoAtividadeEscritorio()
{
    switch (FSistemaNFSe) {
    case 6:
        return SiglaEstadoEscritorio() == L("AL") && CodigoMunicEscritorio() == 47;
    case 11:
    case 17:
    case 126:
    case 153:
        return true;
    default:
        return false;
    }
}

QString TKalvoDPGerarNotaFiscal::CodigoTributacaoMunicipal()
{
    if (UsaCnaeNoCodigoMunicipal()) {
        // The billed service of the invoice's last item holds "activity|CNAE identifier".
        const QString codigo = CodigoMunicipalServico(fdItem.CODIGOSERVICOESCRIT->AsInteger());
        const int barra = codigo.indexOf(u'|');
        return barra < 0 ? QString() : codigo.mid(barra + 1);
    }
    if (UsaCodigoAtividadeEscritorio())
        return Nutil::LimparStrToInteger(nValor::AsString(Escritorio(L("CODIGOATIVFEDERAL"))), L("0"));
    return QString();
}

bool TKalvoDPGerarNotaFiscal::SituacaoTributariaNaoNumerica()
{
    bool ok = false;
    cdsServicoNotaComplem.FieldByName(L("SITUACAOTRIBUTARIAIPM"))->AsString().trimmed().toInt(&ok);
    return !ok;
}

void TKalvoDPGerarNotaFiscal::IncluirComplementoRps()
{
    if (FSistemaNFSe == 0)
        return;
    TnClientDataSet &c = cdsServicoNotaComplem;
    const auto campo = [&](const char *nome) { return c.FieldByName(L(nome)); };
    const QString ufEscrit = SiglaEstadoEscritorio();
    const int municEscrit = CodigoMunicEscritorio();

    c.Append();
    try {
        campo("CODIGOESCRIT")->SetValue(fdNota.CODIGOESCRIT->Value());
        campo("SERIENS")->SetValue(fdNota.SERIENS->Value());
        campo("NUMERONS")->SetValue(fdNota.NUMERONS->Value());
        for (const char *nome : {"NATUREZAOPERACAO", "REGIMEESPECIALTRIBUTACAO", "OPTANTESIMPLESNACIONAL",
                                 "INCENTIVADORCULTURAL", "SITUACAOTRIBUTARIAIPM"})
            campo(nome)->SetValue(Escritorio(L(nome)));
        campo("CODIGOTRIBMUNICSERVICO")->SetAsString(CodigoTributacaoMunicipal());

        // Place of taxation.
        if (FSistemaNFSe == 69 || FSistemaNFSe == 98) {
            campo("SIGLAESTADOLOCALTRIB")->SetAsString(ufEscrit);
            campo("CODIGOMUNICLOCALTRIB")->SetAsInteger(municEscrit);
        }

        // Place of provision: the office's, or the client's when the service is provided at a client elsewhere.
        QString ufPrest = ufEscrit;
        int municPrest = municEscrit;
        const int cliente = fdNota.CODIGOCLIENTE->AsInteger();
        const bool noCliente =
            curServicoContrato && LocalizarContrato(cliente) &&
            ValorTexto(curServicoContrato, ixServicoContrato.LocalPrestacaoServico).trimmed() == L("C");
        if (noCliente && curCliente && LocalizarCliente(cliente)) {
            const QString ufCliente = ValorTexto(curCliente, ixCliente.SiglaEstado);
            const int municCliente = ValorInt(curCliente, ixCliente.CodigoMunic, 0);
            if (ufCliente != ufEscrit || municCliente != municEscrit) {
                ufPrest = ufCliente;
                municPrest = municCliente;
            }
        }
        campo("SIGLAESTADOLOCALPREST")->SetAsString(ufPrest);
        campo("CODIGOMUNICLOCALPREST")->SetAsInteger(municPrest);

        // CNAE: system 82 carries it on the items instead.
        if (FSistemaNFSe != nSistemaNFSe::BethaVersao2) {
            QString cnae = Nutil::LimparStrToInteger(nValor::AsString(Escritorio(L("CODIGOATIVFEDERAL"))), L("0"));
            if (FSistemaNFSe == nSistemaNFSe::DSF && ufEscrit == L("PA") && municEscrit == 19)
                cnae += L("00");
            campo("CODIGOCNAESERVICO")->SetValue(cnae);
        }

        campo("TIPOINSCRINTERMEDIARIO")->SetAsInteger(0);
        campo("CONSTRUCAOCIVIL")->SetAsString(L("0"));
        campo("INTERMSERVICO")->SetAsString(L("0"));
        campo("RPSSUBSTITUIDO")->SetAsString(L("0"));

        // System 51: the nature of the operation follows where the service is provided.
        if (FSistemaNFSe == 51 && !campo("NATUREZAOPERACAO")->IsNull()) {
            const bool dentro = ufPrest == ufEscrit && municPrest == municEscrit;
            const int natureza = campo("NATUREZAOPERACAO")->AsInteger();
            static const QList<QPair<int, int>> pares = {{51, 61}, {52, 62}, {58, 68}, {59, 69}};
            for (const auto &[interno, externo] : pares) {
                if (dentro && natureza == externo)
                    campo("NATUREZAOPERACAO")->SetAsInteger(interno);
                else if (!dentro && natureza == interno)
                    campo("NATUREZAOPERACAO")->SetAsInteger(externo);
            }
        }

        // System 21: the situation's form depends on the emission date.
        if (FSistemaNFSe == 21 && !campo("SITUACAOTRIBUTARIAIPM")->AsString().trimmed().isEmpty()) {
            const QDate referencia = QDate::fromString(L("23/02/2015"), L("dd/MM/yyyy"));
            const QDate emissao = fdNota.DATAEMISSAONS->IsNull() ? FDataEmissao : fdNota.DATAEMISSAONS->AsDate();
            const bool posterior = emissao >= referencia;
            if (posterior != SituacaoTributariaNaoNumerica()) {
                c.Cancel();
                RegistrarMensagem(tmErro,
                                  L(KalvoSSituacaoRPSInvalidaSaoPauloSP)
                                      .arg(posterior ? L("posterior ou igual") : L("anterior"), L("23/02/2015"),
                                           posterior ? L("2") : L("1")),
                                  true);
                Abort();
            }
        }
        c.Post();
    } catch (...) {
        if (c.State() == dsInsert)
            c.Cancel();
        throw;
    }
}
