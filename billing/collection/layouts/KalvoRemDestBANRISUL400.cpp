// Banrisul CNAB 400: the header, one detail per title (followed, in the payer-detail form, by the services of its
// invoice), and the trailer with the total of the titles.
#include "billing/collection/layouts/KalvoRemDestBANRISUL400.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/SQLDataSet.h"

using Ncobranca::TnRegistroFixo;

Decimal TKalvoRemDestBANRISUL400::JuroDetalhe(const QString &) const
{
    return D(L("TaxaJuroConta"));
}

void TKalvoRemDestBANRISUL400::Gravar(const Ncobranca::TnArgsGravar &a)
{
    if (!TemRegistros())
        return;
    TnClientDataSet &ds = DataSet();
    ds.First();
    const QString multa = a.Multa.trimmed();
    const QString protesto = a.Protesto.trimmed();
    // The fine in tenths of a percent (2% is 020), when the account has one and a fine is asked.
    const Decimal taxaMulta = D(L("TaxaMultaConta"));
    const bool comMulta = taxaMulta.Sign() > 0 && multa != L("0");
    const QString instrucao1 = protesto == L("1") || protesto == L("2") ? L("09") : L("23");
    QString diasProtesto = instrucao1 == L("09") ? Digitos(a.ProtestoDias) : L("00");
    if (diasProtesto.isEmpty())
        throw EnException(L("Informe os dias de protesto (recebido \"%1\").").arg(a.ProtestoDias));
    if (diasProtesto.toInt() == 0)
        diasProtesto.clear();
    const QString instrucao2 =
        (protesto == L("1") || protesto == L("2") || protesto == L("3")) && multa != L("0") ? L("18") : L("  ");
    const QString juro = a.Juro.trimmed();
    const QString codigoJuro = juro == L("1") ? L("0") : (juro == L("2") ? L("1") : L(" "));
    const QString emissao = a.EmissaoBoleto.trimmed();
    const QString carteira = a.Carteira.trimmed();
    const QString cedente = Digitos(S(L("CodigoCedente")));
    ReservarNumeroArquivo(int(I(L("CodigoCaixaConta")))); // the header carries no number; the account's advances

    int sequencia = 1;
    Decimal total;
    QStringList linhas;
    {
        TnRegistroFixo r(400, L("header"));
        r.Fixo(1, 9, L("01REMESSA")).Brancos(10, 26).Numero(27, 30, I(L("NumeroAgencia")), L("Agência"));
        r.Numero(31, 39, cedente, L("Código do cedente")).Brancos(40, 46);
        r.Alfa(47, 76, Simples(S(L("NomeEscrit"))), L("Empresa")).Fixo(77, 87, L("041BANRISUL")).Brancos(88, 94);
        r.Data(95, 100, QDate::currentDate(), L("ddMMyy"), L("Data de gravação")).Brancos(101, 394);
        r.Numero(395, 400, sequencia++, L("Sequência"));
        linhas << r.Texto();
    }
    for (; !ds.Eof(); ds.Next()) {
        if (SemNossoNumero())
            continue;
        const QString dcto = S(L("NumeroDctoCR"));
        const Decimal valor = D(L("ValorCR"));
        const Decimal valorJuro = JuroDetalhe(juro);
        TnRegistroFixo r(400, L("detalhe"));
        r.Fixo(1, 1, L("1")).Brancos(2, 17).Numero(18, 21, I(L("NumeroAgencia")), L("Agência"));
        r.Numero(22, 30, cedente, L("Código do cedente")).Brancos(31, 37);
        r.Alfa(38, 62, dcto, L("Número do documento"));
        if (emissao.toInt() == 8)
            r.Numero(63, 72, Digitos(S(L("NossoNumero"))), L("Nosso número"));
        else
            r.Brancos(63, 72);
        if (carteira == L("R") || carteira == L("S"))
            r.Brancos(73, 104);
        else
            r.Alfa(73, 104, Nutil::LimparAcentuacao(a.Mensagem), L("Mensagem"));
        r.Brancos(105, 107).Alfa(108, 108, carteira, L("Carteira")).Fixo(109, 110, L("01"));
        r.Alfa(111, 120, dcto, L("Seu número")).Data(121, 126, Dt(L("DataVctoCR")), L("ddMMyy"), L("Vencimento"));
        r.Valor(127, 139, valor, L("Valor do título")).Fixo(140, 142, L("041")).Brancos(143, 147);
        r.Numero(148, 149, emissao, L("Tipo de documento")).Fixo(150, 150, Aceite());
        r.Data(151, 156, Dt(L("DataEmissaoCR")), L("ddMMyy"), L("Emissão"));
        r.Fixo(157, 158, instrucao1).Fixo(159, 160, instrucao2).Fixo(161, 161, codigoJuro);
        if (valorJuro.Sign() > 0 && juro != L("3"))
            r.Valor(162, 173, valorJuro, L("Juros"));
        else
            r.Brancos(162, 173);
        r.Brancos(174, 218).Numero(219, 220, I(L("TipoInscrCli")), L("Tipo de inscrição do pagador"));
        r.Numero(221, 234, Digitos(S(L("InscrFederalCli"))), L("CNPJ/CPF do pagador"));
        r.Alfa(235, 269, Simples(S(L("RazaoSocialCliente"))), L("Pagador")).Brancos(270, 274);
        const QString endereco = S(L("LogradCliente")).trimmed() + u' ' + S(L("EnderecoCliente")).trimmed() + u' ' +
                                 QString::number(I(L("NumEnderCliente"))) + u' ' + S(L("ComplEnderCliente")).trimmed();
        r.Alfa(275, 314, Simples(endereco), L("Endereço")).Brancos(315, 321);
        if (comMulta)
            r.Numero(322, 324, Nutil::RoundValor(taxaMulta * Decimal(10), 0).ToString(0), L("Multa"))
                .Fixo(325, 326, L("01"));
        else
            r.Brancos(322, 326);
        r.Numero(327, 334, Nutil::TirarMascaraCEP(S(L("CEPEnderCliente"))), L("CEP"));
        r.Alfa(335, 349, Simples(S(L("NomeMunic"))), L("Cidade")).Alfa(350, 351, S(L("SiglaEstado")), L("UF"));
        r.Brancos(352, 369);
        if (diasProtesto.isEmpty())
            r.Brancos(370, 371);
        else
            r.Numero(370, 371, diasProtesto, L("Dias de protesto"));
        r.Brancos(372, 394).Numero(395, 400, sequencia++, L("Sequência"));
        linhas << r.Texto();
        total += valor;
        DepoisDoDetalhe(linhas, sequencia);
    }
    {
        TnRegistroFixo r(400, L("trailer"));
        r.Fixo(1, 1, L("9")).Brancos(2, 27);
        if (total.Sign() > 0)
            r.Valor(28, 40, total, L("Valor total"));
        else
            r.Brancos(28, 40);
        r.Brancos(41, 394).Numero(395, 400, sequencia, L("Sequência"));
        linhas << r.Texto();
    }
    EscreverArquivo(a.CaminhoArquivo, 400, linhas, false);
}

void TKalvoRemDestBANRISUL400::LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas,
                                             QList<TnPagamentoRetorno> &pagamentos, QStringList &erros)
{
    ConferirHeader400(linhas, L("041"));
    // The lines name no account: the title is the one of its nosso número among the bank's cash accounts.
    const QList<int> contas = PegarCodigosCaixaConta(41);
    if (contas.isEmpty())
        throw EnException(L("Nenhuma conta caixa do banco 041 foi configurada em Cadastros/Conta Caixa."));
    LerDetalhes400(linhas, erros, [&](TnLeitor &d) {
        if (d.Texto(109, 110) == L("09"))
            return; // written off
        TnPagamentoRetorno p;
        p.Linha = d.linha.Numero;
        p.Banco = 41;
        p.Contas = contas;
        p.NossoNumero = d.Numero(127, 134, L("Nosso número")).value_or(0);
        p.NossoNumeroTexto = d.Texto(127, 134);
        p.Data = d.Data(111, 116, L("Data da ocorrência"));
        p.Tarifa = d.Valor(176, 188, L("Tarifa"));
        p.Desconto = d.Valor(241, 253, L("Desconto"));
        p.TemDesconto = !p.Desconto.IsZero();
        p.Pago = d.Valor(254, 266, L("Valor pago"));
        p.Juro = d.Valor(267, 279, L("Juros"));
        if (d.ok)
            pagamentos << p;
    });
}

// ---- payer detail lines

Decimal TKalvoRemDestBANRISULSacado::JuroDetalhe(const QString &codigoJuro) const
{
    return JuroTitulo(codigoJuro);
}

void TKalvoRemDestBANRISULSacado::DepoisDoDetalhe(QStringList &linhas, int &sequencia)
{
    const TnNotaTitulo nota = NotaDoTitulo();
    if (!nota.Existe)
        return;
    const QString dcto = S(L("NumeroDctoCR"));
    const QVariant inscr = nDMSQLDataSet::PegarValorCampo(
        L("ESTAB ES join ESCRITORIO E on E.CODIGOESTAB = ES.CODIGOESTAB and E.CODIGOEMPRESA = ES.CODIGOEMPRESA"),
        L("ES.INSCRFEDERAL"), L("E.CODIGOESCRIT = ?"), {I(L("CodigoEscrit"))});
    QStringList textos;
    for (const TnNotaTitulo::Item &item : nota.Itens) {
        const QString fim = L(" R$ ") + ValorImpresso(item.Valor);
        const QString texto = Nutil::LimparAcentuacao(item.Descricao + u' ' + item.Observacao);
        textos << (texto.size() + fim.size() > 90 ? texto.left(90 - fim.size()) : texto) + fim;
    }
    // The taxes withheld close the last record when it has room, or take one of their own.
    if (nota.Retido.Sign() > 0)
        textos << L("Impostos Retidos(-) R$ ") + ValorImpresso(nota.Retido);

    for (qsizetype i = 0; i < textos.size(); i += 3) {
        TnRegistroFixo r(400, L("detalhamento do pagador"));
        r.Fixo(1, 1, L("1")).Fixo(2, 3, L("02"));
        r.Numero(4, 17, Digitos(inscr.toString()), L("CNPJ do estabelecimento"));
        r.Numero(18, 30, Digitos(S(L("CodigoCedente"))), L("Código do cedente")).Brancos(31, 37);
        r.Alfa(38, 62, dcto, L("Número do documento"));
        r.Numero(63, 72, Digitos(S(L("NossoNumero"))), L("Nosso número")).Brancos(73, 107);
        r.Fixo(108, 108, L("1")).Fixo(109, 110, L("98")).Brancos(111, 111);
        r.Alfa(112, 201, textos.value(i), L("Linha 1")).Brancos(202, 202);
        r.Alfa(203, 292, textos.value(i + 1), L("Linha 2")).Brancos(293, 293);
        r.Alfa(294, 383, textos.value(i + 2), L("Linha 3")).Brancos(384, 394);
        r.Numero(395, 400, sequencia++, L("Sequência"));
        linhas << r.Texto().toUpper();
    }
}
