// NFS-e system 46 (Bauhaus): the RPS line and its service list.
#include "billing/nfse/cities_own/KalvoDPGerarArqRPSBauhaus.h"

#include "billing/nfse/core/KalvoRegrasCamposRps.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Fields.h"
#include "framework/data/SQLDataSet.h"

namespace
{
QString Entrada(const QString &descricao, const Decimal &unitario, const Decimal &total)
{
    return L("~%1~%2~%3~%4~%5")
        .arg(L("UN"))
        .arg(1)
        .arg(QString(descricao).remove(u'~'), nRegrasRps::IntFormatFloat(unitario, 2),
             nRegrasRps::IntFormatFloat(total, 2));
}
} // namespace

QDate TKalvoDPGerarArqRPSBauhaus::PegarDataPrestacaoServico()
{
    TnField *f = curSERVICONOTACOMPLEM()->FindField(L("DATAPRESTACAOSERVICO"));
    if (f && !f->IsNull())
        return f->AsDateTime().date();
    return NotaData("DATABASENS");
}

qint64 TKalvoDPGerarArqRPSBauhaus::PegarNumeroCMC()
{
    TnField *f = curCFGESCRITORIO()->FindField(L("NUMEROCADMOBCONTRIB"));
    if (!f || f->IsNull()) {
        MsgTree(tmAviso, L("O escritório deve possuir um número de cadastro CMC. Por favor, informe o mesmo no campo "
                           "\"Cadastro Mobiliário Contribuintes\" da configuração do escritório."));
        FOcorreramErros = true;
        return 0;
    }
    const QString digitos = Nutil::LimparStrToInteger(f->AsString());
    if (digitos.isEmpty()) {
        MsgTree(tmAviso, L("O número de cadastro CMC \"") + f->AsString() +
                             L("\" do escritório é inválido. Por favor, verifique o campo \"Cadastro Mobiliário "
                               "Contribuintes\" da configuração do escritório."));
        FOcorreramErros = true;
        return 0;
    }
    return digitos.toLongLong();
}

qint64 TKalvoDPGerarArqRPSBauhaus::PegarCodigoSecundarioMunicipio(int codigoRais, const QString &papel)
{
    Nutildb::TnSQLResult m = Nutildb::AbrirSQL(
        L("select SIGLAESTADO, CODIGOMUNIC, NOMEMUNIC, CODIGOSECUND from MUNICIPIO where CODIGORAIS = ?"),
        {codigoRais});
    m->First();
    if (m->IsEmpty())
        return 0;
    const qint64 secundario =
        Nutil::LimparStrToInteger(m->FieldByName(L("CODIGOSECUND"))->AsString(), L("0")).toLongLong();
    if (secundario == 0) {
        MsgTree(tmAviso, L("´Município ") + papel + L(" (") + m->FieldByName(L("CODIGOMUNIC"))->AsString() + L(" - ") +
                             m->FieldByName(L("NOMEMUNIC"))->AsString() + L(" - ") +
                             m->FieldByName(L("SIGLAESTADO"))->AsString() + L(") deve possuir ") +
                             L("a respectiva identificação no campo Código Secundário. Por favor, verifique ") +
                             L("o cadastro do município."));
        FOcorreramErros = true;
    }
    return secundario;
}

QString TKalvoDPGerarArqRPSBauhaus::MontarDiscriminacao()
{
    FQtde = 0;
    QString d;
    const QString crlf = L("\r\n");
    if (!FCfgEscritorio.DescrPadraoServicos.isEmpty()) {
        FQtde = 1;
        d = Entrada(FCfgEscritorio.DescrPadraoServicos, FValorTotal, FValorTotal);
    } else {
        TnClientDataSet *it = curSERVICONOTAITEM();
        for (it->First(); !it->Eof(); it->Next()) {
            if (!ItemEntraNaListaServicos())
                continue;
            ++FQtde;
            const Decimal v = ItemValor("VALORTOTALSERVNOTAITEM");
            d += Entrada(Item("CODIGOSERVICOESCRIT") + L(" - ") + Item("DESCRSERVICOESCRIT") + L(" ") +
                             Item("OBSSERVNOTAITEM"),
                         v, v);
        }
        d += L("~@@");
        d += LinhasRetencoes(curCFGESCRITORIO(), crlf);
        d += L(" ");
        const QDate venc = PegarDataVencimentoNF(FParCodigoEscrit, Nota("NUMERONS").toInt(), FParSerieNF);
        if (Nota("VISTAPRAZO").toInt() == 2 && venc.isValid())
            d += L("Vencimento: ") + venc.toString(L("dd/MM/yyyy")) + crlf;
    }
    d = nRegrasRps::IntercalarStringsComSeparador({d, Nota("OBSERVNOTA"), FParObservacao}, crlf);
    d.replace(crlf, L(" "));
    return Nutil::LimparString(d);
}

void TKalvoDPGerarArqRPSBauhaus::GerarRPS()
{
    FValorTotal = CalcularValorTotalNota();
    const QString municipal = Nutil::LimparStrToInteger(PegarCodigoMunicipalRequerido(false), L("0"));
    const QString discriminacao = MontarDiscriminacao();
    const QString virgula = L(",");

    IniciarRegistro(3443, L("linha do RPS"));
    AdicionarCampoNumerico(L("0"), 15, "Zeros");
    AdicionarCampoNumerico(L("1"), 1, "Constante");
    AdicionarCampoTexto(QString(), 19, "Brancos");
    AdicionarCampoTexto(PegarDataPrestacaoServico().toString(L("yyyyMM")), 6, "Competencia");
    AdicionarCampoNumerico(L("0"), 15, "Zeros");
    AdicionarCampoNumerico(PegarNaturezaOperacao(), 2, "NaturezaOperacao");
    AdicionarCampoNumerico(Nota("NUMERONS"), 15, "NroRps");
    AdicionarCampoNumerico(L("0"), 5, "Zeros");
    AdicionarCampoNumerico(L("1"), 1, "Constante");
    AdicionarCampoTexto(NotaData("DATAEMISSAONS").toString(L("dd/MM/yyyy")), 10, "DataEmissao");
    AdicionarCampoNumerico(L("1"), 1, "Constante");
    AdicionarCampoNumerico(L("0"), 15, "Zeros");
    AdicionarCampoNumerico(L("0"), 5, "Zeros");
    AdicionarCampoDecimal(virgula, 16, FValorTotal, 2, "ValorTotal");
    AdicionarCampoTexto(Complem("CODIGOCNAESERVICO"), 7, "CodigoCnae");
    AdicionarCampoNumerico(municipal, 15, "CodigoServico");
    AdicionarCampoDecimal(virgula, 16, FValorTotal, 2, "BaseCalculo");
    AdicionarCampoDecimal(virgula, 16, PegarAliquota(), 2, "Aliquota");
    AdicionarCampoDecimal(virgula, 16, PegarValorIss(), 2, "ValorIss");
    AdicionarCampoNumerico(PegarTemIssRetido(L("1"), L("2")), 1, "IssRetido");
    AdicionarCampoTexto(discriminacao, 2000, "Discriminacao");
    AdicionarCampoInteiro(
        PegarCodigoSecundarioMunicipio(PegarCodigoMunicipioPrestacaoServico(), L("da prestação do serviço")), 15,
        "MunicipioPrestacao");
    AdicionarCampoInteiro(FQtde, 15, "QtdeServicos");
    AdicionarCampoDecimal(virgula, 16, FValorTotal, 2, "ValorTotal");
    AdicionarCampoInteiro(PegarNumeroCMC(), 15, "CMC");
    AdicionarCampoTexto(PegarRazaoSocialEscrit(), 115, "RazaoSocialPrestador");
    AdicionarCampoTexto(PegarNomeFantasiaEscrit(), 60, "NomeFantasiaPrestador");
    AdicionarCampoNumerico(PegarInscrFederalEscrit(), 14, "CpfCnpjPrestador");
    AdicionarCampoTexto(Nota("DESCRTIPOLOGRAD") + L(" ") + Nota("ENDERECOESTAB"), 125, "EnderPrestador");
    AdicionarCampoTexto(Nota("NUMENDERESTAB"), 10, "NroEnderPrestador");
    AdicionarCampoTexto(Nota("COMPLENDERESTAB"), 60, "ComplemEnderPrestador");
    AdicionarCampoTexto(Nota("BAIRROENDERESTAB"), 60, "BairroPrestador");
    AdicionarCampoInteiro(
        PegarCodigoSecundarioMunicipio(Nota("CODIGORAISESCRIT").toInt(), L("do prestador de serviço")), 15,
        "MunicipioPrestador");
    AdicionarCampoTexto(Nota("SIGLAESTADOESCRIT"), 2, "UFPrestador");
    AdicionarCampoNumerico(PegarCEPPrestador(), 8, "CepPrestador");
    AdicionarCampoTexto(Nota("EMAILESTAB"), 80, "EmailPrestador");
    AdicionarCampoTexto(Nota("DDDFONEESTAB") + Nota("NUMEROFONEESTAB"), 11, "FonePrestador");
    AdicionarCampoNumerico(PegarDocumentoTomador(), 14, "CpfCnpjTomador");
    AdicionarCampoInteiro(Nota("TIPOINSCR").trimmed().toInt(), 2, "TipoInscricaoTomador");
    AdicionarCampoTexto(Nota("TOMADOR_RAZAO"), 115, "NomeRazaoSocialTomador");
    AdicionarCampoTexto(Nota("LOGRADCLIENTE") + L(" ") + Nota("ENDERECOCLIENTE"), 125, "EnderTomador");
    AdicionarCampoTexto(Nota("NUMENDERCLIENTE"), 10, "NroEnderTomador");
    AdicionarCampoTexto(Nota("COMPLENDERCLIENTE"), 60, "ComplemEnderTomador");
    AdicionarCampoTexto(Nota("BAIRROENDERCLIENTE"), 60, "BairroTomador");
    AdicionarCampoInteiro(PegarCodigoSecundarioMunicipio(Nota("CODIGOMUNICRAIS").toInt(), L("do tomador de serviço")),
                          15, "MunicipioTomador");
    AdicionarCampoTexto(Nota("SIGLAESTADO"), 2, "UFTomador");
    AdicionarCampoNumerico(PegarCepTomador(), 8, "CepTomador");
    AdicionarCampoTexto(PegarEmailTomadorUnico(), 80, "EmailTomador");
    AdicionarCampoTexto(Nota("DDDFONECLIENTE") + Nota("NUMEROFONECLIENTE"), 11, "FoneTomador");
    AdicionarCampoTexto(QString(), 10, "Brancos");
    AdicionarCampoInteiro(1, 1, "Constante");
    AdicionarCampoDecimal(virgula, 16, Decimal(), 2, "Zeros");
    for (auto [coluna, campo] : {std::pair{"VALORPIS", "ValorPis"},
                                 {"VALORCOFINS", "ValorCofins"},
                                 {"VALORINSS", "ValorInss"},
                                 {"VALORIRRF", "ValorIrrf"},
                                 {"VALORCSLL", "ValorCsll"}})
        AdicionarCampoDecimal(virgula, 16, NotaValor(coluna), 2, campo);
    AdicionarCampoDecimal(virgula, 16, Decimal(), 2, "Zeros");
    AdicionarFimLinha();
}

void TKalvoDPGerarArqRPSBauhaus::GerarPrincAction(TnActionList &list, int host)
{
    AcaoGerarRpsTxt(list, host, L("TKalvoDPGerarArqRPSBauhaus"));
}

KALVO_REGISTER_CLASS(TKalvoDPGerarArqRPSBauhaus);
