// NFS-e system 28 (GeisWeb): one fixed-width line per RPS.
#include "billing/nfse/cities_own/KalvoDPGerarArqRPSGeisWeb.h"

#include "billing/nfse/cities_own/KalvoDPGerarArqRPSTxt.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"

TKalvoDPGerarArqRPSGeisWeb::TKalvoDPGerarArqRPSGeisWeb()
    : FLinha([this](const QString &problema) { RelatarProblemaGeracaoRPS(problema, true); })
{
}

QString TKalvoDPGerarArqRPSGeisWeb::PegarValorGeisWeb14(const Decimal &valor)
{
    return Nutil::PreencherEsquerda(PegarValorGeisWeb(valor), 14, u'0');
}

QString TKalvoDPGerarArqRPSGeisWeb::PegarValorPositivoGeisWeb(const Decimal &valor)
{
    return valor > Decimal() ? PegarValorGeisWeb(valor) : L("0");
}

void TKalvoDPGerarArqRPSGeisWeb::InicializarVariaveis()
{
    TKalvoDPGerarArqRPSAbrasf::InicializarVariaveis();
    FLote.clear();
}

void TKalvoDPGerarArqRPSGeisWeb::GerarRPS()
{
    static const char *naturezas[] = {"N", "T", "P", "R"};
    const int natureza = PegarNaturezaOperacao().trimmed().toInt();
    QString letra;
    if (natureza >= 1 && natureza <= 4) {
        letra = L(naturezas[natureza - 1]);
    } else {
        // The layout has no letter for it: a blank would be read as another field's first character.
        RelatarProblemaGeracaoRPS(L("A natureza da operação %1 do complemento do RPS não existe no layout GeisWeb "
                                    "(1 a 4).")
                                      .arg(PegarNaturezaOperacao()),
                                  true);
    }
    const QString total = PegarValorGeisWeb14(CalcularValorTotalNota());
    QString discriminacao = MontarDiscriminacao();
    discriminacao.replace(L("\r"), L("\\r\\n"));
    QStringList impostos;
    for (const char *c : {"VALORPIS", "VALORCOFINS", "VALORCSLL", "VALORIRRF", "VALORINSS"})
        impostos << PegarValorPositivoGeisWeb(NotaValor(c));

    FLinha.Iniciar(748, L("linha do RPS"));
    FLinha.Numerico(PegarInscrFederalEscrit(), 14, "CpfCnpjPrestador");
    FLinha.Texto(L("RPS"), 5, "TipoDocumento");
    FLinha.Texto(L("U"), 2, "Serie");
    FLinha.Numerico(Nota("NUMERONS"), 8, "NroRps");
    FLinha.Numerico(Nutil::LimparStrToAlphaNumeric(PegarCodigoMunicipalValidar(), L("0")), 4, "CodigoServico");
    FLinha.Texto(letra, 1, "NaturezaOperacao");
    FLinha.Data(L("yyyyMMdd"), curCFGESCRITORIO()->FieldByName(L("DATAEMISSAONS"))->AsDateTime().date(), "DataEmissao");
    FLinha.Numerico(total, 14, "ValorTotal");
    FLinha.Numerico(total, 14, "ValorServicos");
    FLinha.TextoADireita(PegarInscrFederalTomador(), 14, "CpfCnpjTomador");
    FLinha.Texto(Nutil::LimparAcentuacao(Nota("NOMEMUNIC")).toUpper(), 50, "CidadeTomador");
    FLinha.DataHora(Nutil::Now(), "DataHoraGeracao");
    FLinha.Texto(discriminacao, 500, "Discriminacao");
    FLinha.Texto(impostos.join(u'|'), 100, "Retencoes");
    FLote += FLinha.Concluir();
}

void TKalvoDPGerarArqRPSGeisWeb::GravarLoteEmArquivo()
{
    TKalvoDPGerarArqRPSTxt::GravarArquivoTexto(FLote, FNomeArquivoLoteRPS);
}

void TKalvoDPGerarArqRPSGeisWeb::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsAbrasf(list, host, L("TKalvoDPGerarArqRPSGeisWeb"));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSGeisWeb);
