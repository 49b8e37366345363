// BESC CNAB 400: the header, one detail per title and the trailer; the return's paid lines.
#include "billing/collection/layouts/KalvoRemDestBESC400.h"

#include "framework/collection/Remessa.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"

using Ncobranca::TnRegistroFixo;

void TKalvoRemDestBESC400::Gravar(const Ncobranca::TnArgsGravar &a)
{
    if (!TemRegistros())
        return;
    TnClientDataSet &ds = DataSet();
    ds.First();
    const QString diasProtesto = a.Protesto.trimmed() == L("1") ? Digitos(a.ProtestoDias) : L("0");
    const bool bancoEmite = a.EmissaoBoleto.trimmed() == L("1");
    const bool juroPorDia = a.Juro.trimmed() == L("1");
    const int numero = ReservarNumeroArquivo(int(I(L("CodigoCaixaConta"))));

    int sequencia = 1;
    QStringList linhas;
    {
        TnRegistroFixo r(400, L("header"));
        r.Fixo(1, 11, L("01REMESSA01")).Alfa(12, 26, L("COBRANCA"), L("Serviço"));
        r.Numero(27, 30, Digitos(S(L("CodigoCedente"))), L("Código do cedente")).Brancos(31, 46);
        r.Alfa(47, 76, Nutil::LimparAcentuacao(S(L("NomeEscrit"))), L("Nome do escritório")).Fixo(77, 79, L("027"));
        r.Alfa(80, 94, L("BANCO BESC S/A"), L("Banco")).Data(95, 100, QDate::currentDate(), L("ddMMyy"), L("Data"));
        r.Brancos(101, 102).Fixo(103, 104, L("31")).Brancos(105, 389);
        r.Numero(390, 394, numero, L("Número do arquivo")).Numero(395, 400, sequencia++, L("Sequência"));
        linhas << r.Texto();
    }
    for (; !ds.Eof(); ds.Next()) {
        if (SemNossoNumero())
            continue;
        const QString nosso = Digitos(S(L("NossoNumero")));
        const QString endereco = EnderecoJunto();
        TnRegistroFixo r(400, L("detalhe"));
        r.Fixo(1, 1, L("1")).Fixo(2, 3, I(L("TipoInscr")) == 1 ? L("01") : L("02"));
        r.Numero(4, 17, Digitos(S(L("InscrFederal"))), L("CNPJ/CPF"));
        r.Numero(18, 20, I(L("NumeroAgencia")), L("Agência")).Numero(21, 26, I(L("NumeroConta")), L("Conta"));
        r.Numero(27, 27, S(L("DigitoConta")).trimmed(), L("Dígito da conta")).Brancos(28, 37);
        r.Alfa(38, 62, Simples(a.Mensagem), L("Mensagem"));
        if (bancoEmite)
            r.Brancos(63, 70);
        else
            r.Numero(63, 70, nosso, L("Nosso número"));
        r.Numero(71, 72, diasProtesto, L("Dias de protesto")).Fixo(73, 74, L("00"));
        r.Valor(75, 79, D(L("TaxaMultaConta")), L("Multa")).Brancos(80, 82);
        r.Alfa(83, 107,
               Ncobranca::GerarChaveASBACE(nosso, QString::number(I(L("NumeroConta"))),
                                           QString::number(I(L("NumeroAgencia")))),
               L("Chave ASBACE"));
        r.Fixo(108, 108, L("1")).Fixo(109, 110, L("01")).Alfa(111, 120, S(L("NumeroDctoCR")), L("Número do documento"));
        // The bank takes the day before the title's due date.
        r.Data(121, 126, Dt(L("DataVctoCR")).addDays(-1), L("ddMMyy"), L("Vencimento"));
        r.Valor(127, 139, D(L("ValorCR")), L("Valor do título")).Fixo(140, 142, L("027"));
        r.Numero(143, 147, I(L("NumeroAgencia")), L("Agência cobradora"));
        r.Numero(148, 149, Digitos(a.EspecieTitulo), L("Espécie do título")).Fixo(150, 150, L("N"));
        r.Data(151, 156, Dt(L("DataEmissaoCR")), L("ddMMyy"), L("Emissão"));
        r.Fixo(157, 160, L("0400")).Fixo(161, 161, juroPorDia ? L("0") : L("1"));
        r.Valor(162, 173, JuroTitulo(a.Juro), L("Juros")).Zeros(174, 179).Zeros(180, 218);
        r.Fixo(219, 220, I(L("TipoInscrCli")) == 1 ? L("01") : L("02"));
        r.Numero(221, 234, Digitos(S(L("InscrFederalCli"))), L("CNPJ/CPF do pagador"));
        r.Alfa(235, 274, Simples(S(L("RazaoSocialCliente"))), L("Pagador"));
        r.Alfa(275, 314, Simples(endereco), L("Endereço"))
            .Alfa(315, 326, Simples(S(L("BairroEnderCliente"))), L("Bairro"));
        // A CEP typed short is the start of the code: zeros complete it on the right.
        r.Numero(327, 334, Nutil::TirarMascaraCEP(S(L("CepEnderCliente"))).left(8).leftJustified(8, u'0'), L("CEP"));
        r.Alfa(335, 349, Simples(S(L("NomeMunic"))), L("Cidade"));
        r.Fixo(350, 351, S(L("SiglaEstado")).trimmed().left(2).rightJustified(2))
            .Brancos(352, 393)
            .Fixo(394, 394, L("0"));
        r.Numero(395, 400, sequencia++, L("Sequência"));
        linhas << r.Texto();
    }
    linhas << TrailerSimples400(sequencia);
    EscreverArquivo(a.CaminhoArquivo, 400, linhas, false);
}

void TKalvoRemDestBESC400::LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas,
                                         QList<TnPagamentoRetorno> &pagamentos, QStringList &erros)
{
    ConferirHeader400(linhas, L("027"));
    // The lines name no account: the title is the one of its number among the bank's accounts.
    const QList<int> contas = PegarCodigosCaixaConta(27);
    LerDetalhes400(linhas, erros, [&](TnLeitor &d) {
        TnPagamentoRetorno p;
        p.Banco = 27;
        p.Contas = contas;
        p.NossoNumero = d.Numero(63, 70, L("Nosso número")).value_or(0);
        p.NossoNumeroTexto = d.Texto(63, 70).trimmed();
        LerValoresCnab400(d, p);
        if (d.ok)
            pagamentos << p;
    });
}
