// Uniprime CNAB 400: the header, one detail per title and the trailer with the count and total of the titles.
#include "billing/collection/layouts/KalvoRemDestUniprime400.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"

using Ncobranca::TnRegistroFixo;

void TKalvoRemDestUniprime400::GravarComRecord()
{
    if (!TemRegistros())
        return;
    const Ncobranca::TnArgsGravar &a = Args();
    TnClientDataSet &ds = DataSet();
    ds.First();
    IniciarArquivo();
    const QString inscricao = Digitos(S(L("InscrFederal")));

    QStringList linhas;
    {
        TnRegistroFixo r(400, L("header"));
        r.Fixo(1, 19, L("01REMESSA01COBRANCA")).Brancos(20, 39);
        r.Alfa(40, 59, Simples(S(L("NomeEscrit"))), L("Nome do escritório")).Fixo(60, 69, L("84UNIPRIME"));
        r.Data(70, 75, QDate::currentDate(), L("ddMMyy"), L("Data")).Brancos(76, 83).Fixo(84, 85, L("MX"));
        r.Numero(86, 88, FSeqArquivo, L("Número do arquivo")).Brancos(89, 394);
        r.Numero(395, 400, ProximaSequencia(), L("Sequência"));
        linhas << r.Texto();
    }
    int detalhes = 0;
    for (; !ds.Eof(); ds.Next()) {
        if (SemNossoNumero())
            continue;
        const QString endereco = EnderecoJunto();
        const QDate vencimento = Dt(L("DataVctoCR"));
        TnRegistroFixo r(400, L("detalhe"));
        r.Fixo(1, 1, L("1")).Brancos(2, 20).Numero(21, 23, Digitos(a.Carteira), L("Carteira"));
        r.Numero(24, 28, I(L("NumeroAgencia")), L("Agência")).Numero(29, 36, I(L("NumeroConta")), L("Conta"));
        r.Alfa(37, 37, S(L("DigitoConta")).trimmed().rightJustified(1, u'0').right(1), L("Dígito da conta"));
        r.Brancos(38, 62).Fixo(63, 64, L("84")).Fixo(65, 65, a.Multa.trimmed().isEmpty() ? L("0") : L("2"));
        r.Numero(66, 76, Digitos(S(L("NossoNumero"))), L("Nosso número")).Fixo(77, 77, L("0")).Brancos(78, 87);
        r.Fixo(88, 88, a.TipoCobranca.trimmed() == L("2") ? L("1") : L("2")).Brancos(89, 103).Fixo(104, 105, L("01"));
        r.Alfa(106, 115, S(L("NumeroDctoCR")), L("Número do documento"));
        r.Data(116, 121, vencimento, L("ddMMyy"), L("Vencimento"));
        r.Valor(122, 134, D(L("ValorCR")), L("Valor do título")).Brancos(135, 142);
        r.Numero(143, 144, Digitos(a.EspecieTitulo), L("Espécie do título")).Fixo(145, 145, FAceite ? L("S") : L("N"));
        r.Data(146, 151, Dt(L("DataEmissaoCR")), L("ddMMyy"), L("Emissão")).Fixo(152, 155, L("0000"));
        r.Valor(156, 168, JuroTitulo(L("1")), L("Juros por dia"));
        r.Data(169, 174, vencimento, L("ddMMyy"), L("Data limite do desconto")).Zeros(175, 187).Brancos(188, 200);
        r.Zeros(201, 213).Fixo(214, 215, inscricao.size() == 11 ? L("01") : L("02"));
        r.Alfa(216, 255, Simples(S(L("RazaoSocialCliente"))), L("Pagador"));
        r.Alfa(256, 285, Simples(endereco), L("Endereço"));
        r.Alfa(286, 295, Simples(S(L("ComplEnderCliente"))), L("Complemento")).Brancos(296, 307);
        r.Numero(308, 315, Nutil::TirarMascaraCEP(S(L("CepEnderCliente"))), L("CEP"));
        r.Alfa(316, 325, Simples(S(L("BairroEnderCliente"))), L("Bairro"));
        r.Alfa(326, 340, Simples(S(L("NomeMunic"))), L("Cidade")).Alfa(341, 342, S(L("SiglaEstado")), L("UF"));
        // A CNAB 400 record has 400 positions: after the file number, blanks and the record's sequence.
        r.Numero(343, 345, FSeqArquivo, L("Número do arquivo")).Brancos(346, 394);
        r.Numero(395, 400, ProximaSequencia(), L("Sequência"));
        linhas << r.Texto();
        FValorTotalTitulos += D(L("ValorCR"));
        ++detalhes;
    }
    linhas << Trailer(detalhes);
    EscreverArquivo(a.CaminhoArquivo, 400, linhas, false);
}

void TKalvoRemDestUniprime400::LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &, QList<TnPagamentoRetorno> &,
                                             QStringList &)
{
    throw EnException(L("Os arquivos de retorno da Uniprime não são lidos."));
}
