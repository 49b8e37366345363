// The printed service invoice, from the invoice print data.
#include "billing/processes/KalvoDPImprimirNotaFiscal.h"

#include "billing/processes/KalvoDPDadosImpNotaFiscal.h"
#include "framework/core/FormatoNumero.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Nutildb.h"
#include "framework/modules/Action.h"
#include "framework/modules/ParamComum.h"

#include "framework/modules/Relatorios.h"

#include <memory>

namespace
{

QString T(const QString &texto)
{
    return TnDocumentoRelatorio::Texto(texto);
}

// Reads the current row of a dataset by field name, tolerating fields a database leaves out.
struct TnLinha {
    // Only a reference is held, so reads follow the dataset's cursor: after Next() the same
    // TnLinha gives the new row's values. The dataset has to outlive it.
    TnClientDataSet &ds;
    QVariant V(const char *campo) const
    {
        // A field absent from the result gives an invalid QVariant rather than an error, which the
        // readers below turn into an empty text, a zero or an empty date.
        const TnField *f = ds.FindField(L(campo));
        return f ? f->Value() : QVariant();
    }
    QString S(const char *campo) const { return V(campo).toString().trimmed(); }
    // An absent or unconvertible value counts as zero, which Valores relies on to leave out taxes
    // that have no amounts.
    Decimal D(const char *campo) const { return Decimal::FromVariant(V(campo)).value_or(Decimal()); }
    QString Data(const char *campo) const
    {
        const QVariant v = V(campo);
        return v.isNull() ? QString() : v.toDate().toString(L("dd/MM/yyyy"));
    }
    QString Dinheiro(const char *campo) const { return nFormatarNumero(D(campo)); }
};

// The label is chosen by digit count: 14 digits give a formatted CNPJ, 11 a formatted CPF. Another
// length is printed as it was typed under the neutral label, and an empty registration gives an
// empty string so that Juntar can drop it.
QString Inscricao(const QString &inscricao)
{
    const QString digitos = Nutil::LimparStrToInteger(inscricao);
    if (digitos.size() == 14)
        return L("CNPJ: ") + Nutil::FormatarCNPJ(digitos);
    if (digitos.size() == 11)
        return L("CPF: ") + Nutil::FormatarCPF(digitos);
    return inscricao.isEmpty() ? QString() : L("CPF/CNPJ: ") + inscricao;
}

// Joins only the pieces that have text, trimmed, so a missing one leaves no loose separator: "Rua
// A", "" and "10" with ", " give "Rua A, 10". Since all-blank input gives an empty string, calls
// can be nested and the outer one drops an empty inner result.
QString Juntar(const QStringList &partes, const QString &sep)
{
    QStringList r;
    for (const QString &p : partes)
        if (!p.trimmed().isEmpty())
            r << p.trimmed();
    return r.join(sep);
}

// "CEP 01001-000" as the post office writes it (a CEP not of eight digits as it was typed); empty for none.
QString Cep(const QString &cep)
{
    const QString d = Nutil::TirarMascaraCEP(cep);
    // Without this test an absent CEP would come out as the bare label, which Juntar would keep
    // because it is not blank.
    if (cep.trimmed().isEmpty())
        return QString();
    return L("CEP ") + (d.size() == 8 ? d.left(5) + u'-' + d.mid(5) : cep.trimmed());
}

// The office dataset supplies name and address from its first row; when it is empty those stay
// blank and the box still shows the invoice's series, number and issue date.
QString Cabecalho(TnClientDataSet &escritorio, const TnLinha &n)
{
    QString nome, linhas;
    if (!escritorio.IsEmpty()) {
        escritorio.First();
        const TnLinha e{escritorio};
        nome = e.S("NOMEESTAB");
        linhas =
            T(Juntar({Juntar({e.S("DESCRTIPOLOGRAD"), e.S("ENDERECOESTAB")}, L(" ")), e.S("NUMENDERESTAB"),
                      e.S("COMPLENDERESTAB"), e.S("BAIRROENDERESTAB")},
                     L(", "))) +
            L("<br/>") +
            T(Juntar({Cep(e.S("CEPENDERESTAB")), Juntar({e.S("NOMEMUNIC"), e.S("SIGLAESTADO")}, L("/"))}, L(" - "))) +
            L("<br/>") +
            T(Juntar({Inscricao(e.S("INSCRFEDERAL")),
                      e.S("INSCRMUNIC").isEmpty() ? QString() : L("Inscrição Municipal: ") + e.S("INSCRMUNIC")},
                     L("   ")));
    }
    // The number is padded to six digits, 123 becoming 000123; a longer one is printed whole,
    // because rightJustified does not cut unless told to.
    QString r = L("<table width='100%' border='1' cellspacing='0' cellpadding='4'><tr>"
                  "<td width='62%'><span style='font-size:13pt'><b>") +
                T(nome) + L("</b></span><br/>") + linhas +
                L("</td><td width='38%' align='center'><b>NOTA FISCAL DE SERVIÇOS</b><br/>Série ") + T(n.S("SerieNS")) +
                L(" Nº ") + T(QString::number(n.V("NumeroNS").toInt()).rightJustified(6, u'0')) + L("<br/>Emissão: ") +
                T(n.Data("DataEmissaoNS")) + L("</td></tr>");
    if (!n.S("NfseNumero").isEmpty())
        r += L("<tr><td colspan='2' align='center'><b>NFS-e Nº ") + T(n.S("NfseNumero")) +
             L("</b>&nbsp;&nbsp;&nbsp;Código de Verificação: ") + T(n.S("NfseCodigoVerif")) + L("</td></tr>");
    return r + L("</table>");
}

QString Tomador(const TnLinha &n)
{
    const QString endereco = Juntar({Juntar({n.S("LogradCliente"), n.S("EnderecoCliente")}, L(" ")),
                                     n.S("NumEnderCliente"), n.S("ComplEnderCliente"), n.S("BairroEnderCliente")},
                                    L(", "));
    const QString cidade =
        Juntar({Cep(n.S("CepEnderCliente")), Juntar({n.S("NomeMunic"), n.S("SiglaEstado")}, L("/"))}, L(" - "));
    const QString inscricoes =
        Juntar({Inscricao(n.S("InscrFederal")),
                n.S("InscrEstad").isEmpty() ? QString() : L("Inscrição Estadual: ") + n.S("InscrEstad"),
                n.S("INSCRMUNIC").isEmpty() ? QString() : L("Inscrição Municipal: ") + n.S("INSCRMUNIC")},
               L("   "));
    QString r = L("<p><b>TOMADOR DOS SERVIÇOS</b></p><table width='100%' border='1' cellspacing='0' "
                  "cellpadding='4'><tr><td><b>") +
                T(n.S("RazaoSocialCliente")) + L("</b> (") + T(QString::number(n.V("CodigoCliente").toInt())) + L(")");
    // Lines that came out empty are skipped together with their break, so a client without e-mail
    // or registrations gets a shorter box with no gaps.
    for (const QString &linha : {endereco, cidade, inscricoes,
                                 n.S("EmailCliente").isEmpty() ? QString() : L("E-mail: ") + n.S("EmailCliente")})
        if (!linha.isEmpty())
            r += L("<br/>") + T(linha);
    return r + L("</td></tr></table>");
}

// The item dataset may hold the items of several invoices, so it is rescanned from the start for
// each invoice and only rows matching both series and number are used. The scan leaves that
// dataset's cursor at the end; the invoice cursor is not touched.
QString Itens(TnClientDataSet &itens, const TnLinha &n)
{
    QString r =
        L("<p><b>DISCRIMINAÇÃO DOS SERVIÇOS</b></p><table width='100%' border='1' cellspacing='0' "
          "cellpadding='3'><tr><th width='8%' style='white-space: nowrap'>Código</th><th width='48%'>Descrição</th>"
          "<th width='8%' style='white-space: nowrap'>Unid.</th><th width='8%' style='white-space: nowrap'>Qtde</th>"
          "<th width='14%' style='white-space: nowrap'>Valor Unitário</th><th width='14%' style='white-space: "
          "nowrap'>Valor Total</th></tr>");
    const QString serie = n.S("SerieNS");
    const int numero = n.V("NumeroNS").toInt();
    for (itens.First(); !itens.Eof(); itens.Next()) {
        const TnLinha i{itens};
        if (i.S("SERIENS") != serie || i.V("NUMERONS").toInt() != numero)
            continue;
        QString descr = T(i.S("DESCRSERVICOESCRIT"));
        for (const char *obs : {"OBSSERVNOTAITEM", "OBSERVLEITRANSP"})
            if (!i.S(obs).isEmpty())
                descr += L("<br/><i>") + T(i.S(obs)) + L("</i>");
        r += L("<tr><td>") + T(QString::number(i.V("CODIGOSERVICOESCRIT").toInt()).rightJustified(4, u'0')) +
             L("</td><td>") + descr + L("</td><td>") + T(i.S("UNIDSERVICOESCRIT")) + L("</td><td align='right'>") +
             nFormatarNumero(i.D("QTDADESERVNOTAITEM")) + L("</td><td align='right'>") +
             i.Dinheiro("VALORUNITSERVNOTAITEM") + L("</td><td align='right'>") + i.Dinheiro("VALORTOTALSERVNOTAITEM") +
             L("</td></tr>");
    }
    return r + L("</table>");
}

// Prints the amounts as they stand in the invoice row; the net value is read from ValorLiquido and
// not worked out from the lines above it.
QString Valores(const TnLinha &n)
{
    QString r = L("<p><b>VALORES E IMPOSTOS</b></p><table width='100%' border='1' cellspacing='0' cellpadding='3'>"
                  "<tr><th>Valor dos Serviços</th><th>Descontos</th><th>Valor Bruto</th></tr><tr><td align='right'>") +
                n.Dinheiro("ValorServico") + L("</td><td align='right'>") + n.Dinheiro("ValorBonif") +
                L("</td><td align='right'>") + n.Dinheiro("ValorBruto") +
                L("</td></tr></table><br/><table width='100%' border='1' cellspacing='0' cellpadding='3'>"
                  "<tr><th>Imposto</th><th>Base de Cálculo</th><th>Alíquota (%)</th><th>Valor</th></tr>");
    // Each row names the fields of one tax, and the loop below prints them in this order; another
    // tax needs only a row here with its field names.
    const struct {
        const char *nome, *base, *aliq, *valor;
    } impostos[] = {{"ISS", "BaseISS", "AliqISS", "ValorISS"},
                    {"ISS Retido", "BaseISSRetido", "AliqISSRetido", "ValorISSRetido"},
                    {"IRRF", "BaseIRRF", "AliqIRRF", "ValorIRRF"},
                    {"PIS", "BasePIS", "AliqPIS", "ValorPIS"},
                    {"COFINS", "BaseCOFINS", "AliqCOFINS", "ValorCOFINS"},
                    {"CSLL", "BaseCSLL", "AliqCSLL", "ValorCSLL"},
                    {"INSS", "BaseINSS", "AliqINSS", "ValorINSS"}};
    for (const auto &i : impostos) {
        // ISS is printed even at zero. Another tax is left out only when both its amount and its
        // base are zero, so an IRRF with base 1000,00 and value 0,00 still shows.
        if (QString::fromLatin1(i.nome) != L("ISS") && n.D(i.valor).IsZero() && n.D(i.base).IsZero())
            continue;
        r += L("<tr><td>") + L(i.nome) + L("</td><td align='right'>") + n.Dinheiro(i.base) +
             L("</td><td align='right'>") + nFormatarNumero(n.D(i.aliq)) + L("</td><td align='right'>") +
             n.Dinheiro(i.valor) + L("</td></tr>");
    }
    return r + L("</table><p align='right' style='font-size:12pt'><b>VALOR LÍQUIDO: R$ ") + n.Dinheiro("ValorLiquido") +
           L("</b></p>");
}

// Runs one query per invoice, for the receivables tied to it by office, series and number,
// earliest due date first. An invoice without receivables gets no section at all rather than an
// empty table.
QString Vencimentos(const TnLinha &n)
{
    Nutildb::TnSQLResult cr = Nutildb::AbrirSQL(
        L("select NUMERODCTOCR, DATAVCTOCR, VALORCR from CONTARECEBER where CODIGOESCRIT = ? and SERIENS = ? and "
          "NUMERONS = ? order by DATAVCTOCR, NUMERODCTOCR"),
        {n.V("Codigoescrit"), n.S("SerieNS"), n.V("NumeroNS")});
    if (cr->IsEmpty())
        return QString();
    QString r = L("<p><b>VENCIMENTOS</b></p><table border='1' cellspacing='0' cellpadding='3'>"
                  "<tr><th>Documento</th><th>Vencimento</th><th>Valor</th></tr>");
    for (cr->First(); !cr->Eof(); cr->Next()) {
        const TnLinha c{*cr};
        r += L("<tr><td>") + T(c.S("NUMERODCTOCR")) + L("</td><td>") + T(c.Data("DATAVCTOCR")) +
             L("</td><td align='right'>") + c.Dinheiro("VALORCR") + L("</td></tr>");
    }
    return r + L("</table>");
}

QString Observacoes(const TnLinha &n)
{
    QString r;
    if (!n.S("PeriodoNota").isEmpty())
        r += L("<p>Período: ") + T(n.S("PeriodoNota")) + L("</p>");
    if (!n.S("ObservNota").isEmpty()) {
        // Escaping has to come before the line breaks are turned into tags; the other way round
        // the inserted br tags would be escaped too and printed as text.
        QString texto = n.V("ObservNota").toString().trimmed().toHtmlEscaped();
        texto.replace(u'\n', L("<br/>"));
        r += L("<p><b>OBSERVAÇÕES</b><br/>") + texto + L("</p>");
    }
    return r;
}

} // namespace

// Needs print data already loaded in `dados`, as it only walks cdsServico and builds the HTML of
// the current row, section by section. The section functions share that row, so none of them may
// move the cdsServico cursor. With no rows it returns a document with an empty body and a count of
// zero.
TnDocumentoRelatorio KalvoMontarNotasFiscais(TKalvoDPDadosImpNotaFiscal &dados, int *quantidade)
{
    TnClientDataSet &notas = dados.cdsServico();
    QString html;
    int n = 0;
    QString titulo = L("Nota Fiscal de Serviços");
    for (notas.First(); !notas.Eof(); notas.Next()) {
        const TnLinha nota{notas};
        // Only the first invoice goes into the title: a run from 10 to 12 is titled with 10.
        if (n == 0)
            titulo += L(" ") + nota.S("SerieNS") + L(" ") + QString::number(nota.V("NumeroNS").toInt());
        // The page break belongs to the second and later invoices; on the first it would ask for a
        // new page before any content.
        html += n == 0 ? L("<div>") : L("<div style='page-break-before: always'>");
        html += Cabecalho(dados.cdsEscritorio(), nota) + Tomador(nota) + Itens(dados.cdsItemsNota(), nota) +
                Valores(nota) + Vencimentos(nota) + Observacoes(nota) + L("</div>");
        ++n;
    }
    if (quantidade)
        *quantidade = n;
    return TnDocumentoRelatorio(titulo, html);
}

void TKalvoDPImprimirNotaFiscal::GerarPrincAction(TnActionList &list, int host)
{
    if (!nRamoAtende({7}, host))
        return;
    TnAction *a = nNovaActionClasse(list, L("TKalvoDPImprimirNotaFiscal"), L("02 Movimentos\\02 Faturamento"),
                                    L("Imprimir Nota Fiscal"), 42);
    a->SetVerificaSelecao(PegarVerificaSelecao());
}

void TKalvoDPImprimirNotaFiscal::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgTreeExibir(true);
    SetTransacaoExecucao(false); // reads only
    TnpqPowerParam &p = npqPowerParam();
    p.SetCaption(L("Imprimir Nota Fiscal"));
    p.Add(nParamComum::ParamEscritorio(L("pCodigoEscrit"), 1));
    p.Add({.Alias = L("pSerie"), .Caption = L("Série"), .Position = 2, .Requerid = true, .MaxLength = 1});
    p.Add({.Alias = L("pNotaInicial"), .Caption = L("Nota Inicial"), .Position = 3, .Requerid = true});
    p.Add({.Alias = L("pNotaFinal"), .Caption = L("Nota Final"), .Position = 4, .Requerid = true});
    p.Add({.Alias = L("pExibirCancelada"),
           .Caption = L("Exibir Cancelada"),
           .CtrlType = ntcComboBox,
           .CtrlNameValues = L("Não=0;Somente sem NFS-e=1;Todas=2"),
           .Position = 5,
           .Value = L("0")});
    p.Add({.Alias = L("pArquivo"),
           .Caption = L("Gravar no Arquivo PDF"),
           .Position = 6,
           .Dicionario = L("DICARQUIVOSALVAR"),
           .Hint = L("Vazio: a nota é exibida na tela, de onde pode ser impressa ou salva"),
           .Propriedades = L("Filter=*.pdf;DefaultExt=pdf")});
}

void TKalvoDPImprimirNotaFiscal::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    TnpqParamItem &escrit = Param(L("pCodigoEscrit"));
    const int ativo = nCodigoEscritAtivo();
    // Only an empty office is filled, so one already given is kept; without an active office the
    // field stays empty and ValidarDado rejects it later.
    if (escrit.IsEmpty() && ativo > 0)
        escrit.SetAsInteger(ativo);
}

void TKalvoDPImprimirNotaFiscal::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // The default of 0 makes a missing number fail the same test as zero or a negative one, with a
    // message naming the field.
    for (const char *alias : {"pCodigoEscrit", "pNotaInicial", "pNotaFinal"})
        if (Param(L(alias)).GetAsIntegerDef(0) <= 0)
            throw EnField(L(alias),
                          L("Informe um número inteiro maior que zero em \"%1\".").arg(Param(L(alias)).Rotulo()));
    // The loop has shown both numbers to be positive by now. Equal numbers are accepted, so 15 to
    // 15 asks for a single invoice number, while 20 to 10 is refused.
    if (Param(L("pNotaFinal")).GetAsInteger() < Param(L("pNotaInicial")).GetAsInteger())
        throw EnField(L("pNotaFinal"), L("A nota final não pode ser menor que a nota inicial."));
}

void TKalvoDPImprimirNotaFiscal::Executar()
{
    TnDMPowerParam::Executar();
    // Clears the previous result first, so that a run that fails further on leaves an empty
    // Documento() rather than the last run's invoices.
    FDocumento = TnDocumentoRelatorio();
    // The print data live in a module created for this run and freed when the method returns; by
    // then the layout has been built into FDocumento.
    std::unique_ptr<TKalvoDPDadosImpNotaFiscal> dados(
        CriarDMNovoAs<TKalvoDPDadosImpNotaFiscal>(L("TKalvoDPDadosImpNotaFiscal")));
    dados->Configurar();
    // These five aliases are the same in both processes, so one loop copies them, trimmed. They
    // have to be set before dados->Executar(), which loads the invoices.
    for (const char *alias : {"pCodigoEscrit", "pSerie", "pNotaInicial", "pNotaFinal", "pExibirCancelada"})
        dados->Param(L(alias)).SetAsString(Param(L(alias)).GetAsString().trimmed());
    dados->Param(L("pListarImpostos")).SetAsString(L("3"));
    dados->Executar();

    int quantidade = 0;
    FDocumento = KalvoMontarNotasFiscais(*dados, &quantidade);
    if (quantidade == 0) {
        MsgTree(tmErro, L("Nenhuma nota fiscal encontrada para imprimir no intervalo informado."));
        return;
    }
    const QString arquivo = Param(L("pArquivo")).GetAsString().trimmed();
    const QVariantMap parametros = {{L("pCodigoEscrit"), Param(L("pCodigoEscrit")).GetAsInteger()},
                                    {L("pSerie"), Param(L("pSerie")).GetAsString()},
                                    {L("pNotaInicial"), Param(L("pNotaInicial")).GetAsInteger()},
                                    {L("pNotaFinal"), Param(L("pNotaFinal")).GetAsInteger()}};
    if (!arquivo.isEmpty()) {
        FDocumento.SalvarPDF(arquivo);
        MsgTree(tmSucesso, L("%1 nota(s) fiscal(is) gravada(s) em \"%2\".").arg(quantidade).arg(arquivo));
        return;
    }
    // A false result is taken to mean that there is no screen for the document, and the message
    // points to the PDF parameter instead.
    if (!TnRelatorios::Instance().Mostrar(FDocumento, parametros, L("TKalvoDPImprimirNotaFiscal"))) {
        MsgTree(tmErro, L("Sem tela para exibir as notas: informe o arquivo PDF em \"Gravar no Arquivo PDF\"."));
        return;
    }
    MsgTree(tmSucesso, L("%1 nota(s) fiscal(is) exibida(s).").arg(quantidade));
}

KALVO_REGISTER_CLASS(TKalvoDPImprimirNotaFiscal);
