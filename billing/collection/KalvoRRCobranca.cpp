// The remittance and return reports, and their offer after a run.
#include "billing/collection/KalvoRRCobranca.h"

#include "billing/collection/KalvoDMRemessa.h"
#include "framework/collection/CobrancaMensagens.h"
#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/data/ClientDataSet.h"
#include "framework/modules/PowerParam.h"

namespace
{
QString T(const QString &texto)
{
    return TnDocumentoRelatorio::Texto(texto);
}

// The current row of the record set, by field name.
struct TnLinha {
    TnClientDataSet &ds;
    QString S(const char *campo) const { return ds.FieldByName(L(campo))->AsString().trimmed(); }
    Decimal D(const char *campo) const
    {
        const TnField *f = ds.FieldByName(L(campo));
        return f->IsNull() ? Decimal() : f->AsDecimal();
    }
    QString Data(const char *campo) const
    {
        const TnField *f = ds.FieldByName(L(campo));
        return f->IsNull() ? QString() : f->AsDate().toString(L("dd/MM/yyyy"));
    }
};

// Codes, dates and values never break inside a word ("27/12/2026", "Documento"); only free text wraps.
QString Celula(const QString &texto, bool direita = false, bool quebra = false)
{
    return L("<td%1%2>")
               .arg(direita ? L(" align='right'") : QString(), quebra ? QString() : L(" style='white-space: nowrap'")) +
           T(texto) + L("</td>");
}

QString Cabecalho(const QStringList &colunas)
{
    QString r = L("<table width='100%' border='1' cellspacing='0' cellpadding='2' style='font-size:8pt'><tr>");
    for (const QString &c : colunas)
        r += L("<th style='white-space: nowrap'>") + T(c) + L("</th>");
    return r + L("</tr>");
}
} // namespace

QString TKalvoRRCobranca::P(const char *alias) const
{
    return Parametro(L(alias)).toString().trimmed();
}

QString TKalvoRRCobranca::TabelaOpcoes(const QList<std::pair<QString, QString>> &opcoes) const
{
    QString r = L("<table cellspacing='0' cellpadding='2'>");
    for (const auto &[rotulo, valor] : opcoes)
        if (!valor.trimmed().isEmpty())
            r += L("<tr><td><b>") + T(rotulo) + L(":</b></td><td>") + T(valor) + L("</td></tr>");
    return r + L("</table><br/>");
}

TnDocumentoRelatorio TKalvoRRRemessa::Montar() const
{
    if (!Dados())
        throw EnException(L("O relatório da remessa não recebeu os títulos da remessa."));
    TnClientDataSet &ds = *Dados();
    QString html = L("<h2>Arquivo de Remessa Bancária</h2>");
    html += TabelaOpcoes({{L("Escritório"), P("pCodigoEscrit")},
                          {L("Conta Caixa"), P("pContaCaixa")},
                          {L("Leiaute"), P("pLayout")},
                          {L("Arquivo"), P("pCaminhoArquivo")},
                          {L("Data"), P("pData")},
                          {L("Carteira"), P("pCarteira")},
                          {L("Tipo Cobrança"), P("pTipoCobranca")},
                          {L("Emissão Boleto"), P("pEmissaoBoleto")},
                          {L("Juro"), P("pJuro")},
                          {L("Multa"), P("pMulta")},
                          {L("Protestar Título"), P("pProtesto")},
                          {L("Dias Protestar"), P("pProtestoDias")},
                          {L("Mensagem Boleto"), P("pMensagem")}});
    html += Cabecalho(
        {L("Seq."), L("Documento"), L("Pagador"), L("Emissão"), L("Vencimento"), L("Nosso Número"), L("Valor")});
    Decimal total;
    int quantidade = 0;
    const TnLinha l{ds};
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ++quantidade;
        total += l.D("ValorCR");
        html += L("<tr>") + Celula(l.S("SeqRegLote"), true) + Celula(l.S("NumeroDctoCR")) +
                Celula(l.S("CodigoCliente") + L(" - ") + l.S("RazaoSocialCliente"), false, true) +
                Celula(l.Data("DataEmissaoCR")) + Celula(l.Data("DataVctoCR")) + Celula(l.S("NossoNumero")) +
                Celula(nFormatarNumero(l.D("ValorCR")), true) + L("</tr>");
    }
    html += L("</table><p><b>Títulos: %1 &nbsp;&nbsp; Valor total: R$ %2</b></p>")
                .arg(quantidade)
                .arg(T(nFormatarNumero(total)));
    return TnDocumentoRelatorio(L("Relatório do Arquivo de Remessa"), html);
}

QString KalvoTextoStatusRetorno(int status, bool postou)
{
    switch (status) {
    case TKalvoDMRemessa::Postado:
        return postou ? L("recebimento gravado") : L("lido; não gravado");
    case TKalvoDMRemessa::NaoAberto:
        return L("título não está em aberto");
    case TKalvoDMRemessa::JaPostado:
        return L("recebimento já gravado anteriormente");
    case TKalvoDMRemessa::NaoEncontrado:
        return L("título não encontrado ou sem plano de contas; não gravado");
    case TKalvoDMRemessa::ChaveRepetida:
        return L("recebimento repetido nesta execução");
    default:
        return L("recebimento recusado");
    }
}

TnDocumentoRelatorio TKalvoRRRetorno::Montar() const
{
    if (!Dados())
        throw EnException(L("O relatório do retorno não recebeu as linhas do arquivo."));
    TnClientDataSet &ds = *Dados();
    const bool postou = Parametro(L("pPostou")).toBool();
    QString html = L("<h2>Arquivo de Retorno Bancário</h2>");
    html += TabelaOpcoes({{L("Arquivo"), P("pCaminhoArquivo")},
                          {L("Leiaute"), P("pLayout")},
                          {L("Escritório"), P("pCodigoEscrit")},
                          {L("Data Baixa"), P("pDataBaixa")}});
    html += Cabecalho({L("Linha"), L("Documento"), L("Nosso Número"), L("Data"), L("Recebido"), L("Juro"), L("Multa"),
                       L("Desc."), L("Tarifa"), L("Situação")});
    Decimal totalGravado;
    int gravados = 0, outros = 0;
    const TnLinha l{ds};
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const int status = ds.FieldByName(L("TipoInscr"))->AsInteger();
        if (postou && status == TKalvoDMRemessa::Postado) {
            ++gravados;
            totalGravado += l.D("ValorCR");
        } else {
            ++outros;
        }
        html +=
            L("<tr>") + Celula(l.S("SeqRegLote"), true) + Celula(l.S("NumeroDctoCR")) + Celula(l.S("NossoNumero")) +
            Celula(l.Data("DataEmissaoCR")) + Celula(nFormatarNumero(l.D("ValorCR")), true) +
            Celula(nFormatarNumero(l.D("TaxaJuroConta")), true) + Celula(nFormatarNumero(l.D("TaxaMultaConta")), true) +
            Celula(nFormatarNumero(l.D("DescontoConta")), true) + Celula(nFormatarNumero(l.D("TarifaBancaria")), true) +
            Celula(KalvoTextoStatusRetorno(status, postou), false, true) + L("</tr>");
    }
    html += L("</table>");
    html += L("<p><b>Recebimentos gravados: %1 &nbsp;&nbsp; Valor recebido: R$ %2 &nbsp;&nbsp; "
              "Linhas não gravadas: %3</b></p>")
                .arg(gravados)
                .arg(T(nFormatarNumero(totalGravado)))
                .arg(outros);
    // The lines that could not be read, with their numbers, and what the reading said of the whole file.
    const QStringList erros = Parametro(L("pErros")).toStringList();
    if (!erros.isEmpty()) {
        html += L("<h3>Erros do arquivo</h3><ul>");
        for (const QString &e : erros)
            html += L("<li>") + T(e) + L("</li>");
        html += L("</ul>");
    }
    return TnDocumentoRelatorio(L("Relatório do Arquivo de Retorno"), html);
}

void KalvoOferecerRelatorio(TnDMPowerParam &processo, const TnDocumentoRelatorio &documento, const QString &pergunta,
                            const QString &aliasPdf)
{
    const QString pdf = processo.Param(aliasPdf).GetAsString().trimmed();
    if (!pdf.isEmpty()) {
        try {
            documento.SalvarPDF(pdf);
        } catch (const EnException &e) {
            processo.MsgTree(tmErro, L("O relatório não foi gravado: %1").arg(e.Message()));
            return;
        }
        processo.MsgTree(tmInformacao, L("Relatório gravado em \"%1\".").arg(pdf));
        return;
    }
    if (!processo.ExecucaoInterativa())
        return; // nobody to ask: a run without a window never waits on a question
    if (Ndialogs::nMessageDlg(pergunta, mtWarning, {L("Sim"), L("Não")}) != 0)
        return;
    if (!TnRelatorios::Instance().Mostrar(documento, {}, processo.ClassName()))
        processo.MsgTree(tmAviso, L("Sem tela para exibir o relatório: informe o arquivo PDF em \"%1\".")
                                      .arg(processo.Param(aliasPdf).Rotulo()));
}

bool KalvoRelatorioSeraUsado(TnDMPowerParam &processo, const QString &aliasPdf)
{
    return !processo.Param(aliasPdf).GetAsString().trimmed().isEmpty() || processo.ExecucaoInterativa();
}

TnpqParamDef KalvoParamArquivoRelatorio(int posicao, const QString &quem)
{
    return {.Alias = L("pArquivoRelatorio"),
            .Caption = L("Relatório em PDF"),
            .Position = posicao,
            .Dicionario = L("DICARQUIVOSALVAR"),
            .Hint = L("Arquivo PDF em que o relatório %1 é gravado; vazio: o relatório é oferecido na tela.").arg(quem),
            .Propriedades = L("Filter=*.pdf;DefaultExt=pdf"),
            .CaptionSeparador = L("Relatório")};
}

KALVO_REGISTER_CLASS(TKalvoRRRemessa);
KALVO_REGISTER_CLASS(TKalvoRRRetorno);
