// Safra CNAB 400: the header, one detail per title and the trailer with the count and total of the titles; the
// return's paid lines.
#include "billing/collection/layouts/KalvoRemDestSAFRA400.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"

using Ncobranca::TnRegistroFixo;

void TKalvoRemDestSAFRA400::GravarComRecord()
{
    if (!TemRegistros())
        return;
    const Ncobranca::TnArgsGravar &a = Args();
    TnClientDataSet &ds = DataSet();
    ds.First();
    IniciarArquivo();
    const QString inscricao = Digitos(S(L("InscrFederal")));
    // The account block: agency (5), account (8), digit (1).
    const auto conta = [this](TnRegistroFixo &r, int inicio) {
        r.Numero(inicio, inicio + 4, I(L("NumeroAgencia")), L("Agência"));
        r.Numero(inicio + 5, inicio + 12, I(L("NumeroConta")), L("Conta"));
        r.Alfa(inicio + 13, inicio + 13, S(L("DigitoConta")).trimmed().rightJustified(1, u'0').right(1),
               L("Dígito da conta"));
    };

    QStringList linhas;
    {
        TnRegistroFixo r(400, L("header"));
        r.Fixo(1, 19, L("01REMESSA01COBRANCA")).Brancos(20, 26);
        conta(r, 27);
        r.Brancos(41, 46).Alfa(47, 76, Simples(S(L("NomeEscrit"))), L("Nome do escritório"));
        r.Fixo(77, 90, L("422BANCO SAFRA")).Brancos(91, 94);
        r.Data(95, 100, QDate::currentDate(), L("ddMMyy"), L("Data")).Brancos(101, 391);
        r.Numero(392, 394, FSeqArquivo, L("Número do arquivo")).Numero(395, 400, ProximaSequencia(), L("Sequência"));
        linhas << r.Texto();
    }
    int detalhes = 0;
    for (; !ds.Eof(); ds.Next()) {
        if (SemNossoNumero())
            continue;
        const QString endereco = EnderecoJunto();
        TnRegistroFixo r(400, L("detalhe"));
        r.Fixo(1, 1, L("1")).Fixo(2, 3, inscricao.size() == 11 ? L("01") : L("02"));
        r.Numero(4, 17, inscricao, L("CNPJ/CPF"));
        conta(r, 18);
        r.Brancos(32, 62).Numero(63, 71, Digitos(S(L("NossoNumero"))), L("Nosso número")).Brancos(72, 101);
        r.Fixo(102, 105, L("000 ")).Numero(106, 107, Digitos(a.ProtestoDias), L("Dias de protesto"));
        r.Fixo(108, 108, a.TipoCobranca.trimmed() == L("2") ? L("1") : L("2")).Fixo(109, 110, L("01"));
        r.Alfa(111, 120, S(L("NumeroDctoCR")), L("Número do documento"));
        r.Data(121, 126, Dt(L("DataVctoCR")), L("ddMMyy"), L("Vencimento"));
        r.Valor(127, 139, D(L("ValorCR")), L("Valor do título")).Fixo(140, 142, L("422"));
        r.Numero(143, 147, I(L("NumeroAgencia")), L("Agência cobradora"));
        r.Alfa(148, 149, a.EspecieTitulo.trimmed(), L("Espécie do título")).Fixo(150, 150, FAceite ? L("S") : L("N"));
        r.Data(151, 156, Dt(L("DataEmissaoCR")), L("ddMMyy"), L("Emissão")).Fixo(157, 160, L("0101"));
        r.Valor(161, 173, JuroTitulo(L("1")), L("Juros por dia")).Zeros(174, 179).Zeros(180, 218);
        r.Fixo(219, 220, I(L("TipoInscrCli")) == 1 ? L("01") : L("02"));
        r.Numero(221, 234, Digitos(S(L("InscrFederalCli"))), L("CNPJ/CPF do pagador"));
        r.Alfa(235, 274, Simples(S(L("RazaoSocialCliente"))), L("Pagador"));
        r.Alfa(275, 304, Simples(endereco), L("Endereço"));
        r.Alfa(305, 314, Simples(S(L("ComplEnderCliente"))), L("Complemento"));
        r.Alfa(315, 324, Simples(S(L("BairroEnderCliente"))), L("Bairro")).Brancos(325, 326);
        r.Numero(327, 334, Nutil::TirarMascaraCEP(S(L("CepEnderCliente"))), L("CEP"));
        r.Alfa(335, 349, Simples(S(L("NomeMunic"))), L("Cidade")).Alfa(350, 351, S(L("SiglaEstado")), L("UF"));
        r.Brancos(352, 388).Numero(389, 391, I(L("CodigoBanco")), L("Banco"));
        r.Numero(392, 394, FSeqArquivo, L("Número do arquivo")).Numero(395, 400, ProximaSequencia(), L("Sequência"));
        linhas << r.Texto();
        FValorTotalTitulos += D(L("ValorCR"));
        ++detalhes;
    }
    linhas << Trailer(detalhes);
    EscreverArquivo(a.CaminhoArquivo, 400, linhas, false);
}

void TKalvoRemDestSAFRA400::LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas,
                                          QList<TnPagamentoRetorno> &pagamentos, QStringList &erros)
{
    ConferirHeader400(linhas, L("422"));
    const QList<int> contas = PegarCodigosCaixaConta(422);
    LerDetalhes400(linhas, erros, [&](TnLeitor &d) {
        TnPagamentoRetorno p;
        p.Linha = d.linha.Numero;
        p.Banco = 422;
        p.Contas = contas;
        p.Agencia = d.Numero(169, 173, L("Agência")).value_or(0);
        p.DigitoAgencia = L("0");
        p.NossoNumero = d.Numero(127, 135, L("Nosso número")).value_or(0);
        p.NossoNumeroTexto = d.Texto(127, 135);
        p.Data = d.Data(296, 301, L("Data do crédito"));
        p.Desconto = d.Valor(241, 251, L("Desconto"));
        p.TemDesconto = !p.Desconto.IsZero();
        p.Pago = d.Valor(254, 264, L("Valor pago"));
        p.Juro = d.Valor(267, 277, L("Juros"));
        if (d.ok)
            pagamentos << p;
    });
}
