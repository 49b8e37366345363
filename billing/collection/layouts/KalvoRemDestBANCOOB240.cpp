// Sicoob CNAB 240: file and batch headers, segments P, Q, R and S per title, batch and file trailers.
#include "billing/collection/layouts/KalvoRemDestBANCOOB240.h"

#include "framework/collection/CobrancaMensagens.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/SQLDataSet.h"

#include <QTime>

using Ncobranca::TnRegistroFixo;

void TKalvoRemDestBANCOOB240::Gravar(const Ncobranca::TnArgsGravar &a)
{
    if (!TemRegistros())
        return;
    TnClientDataSet &ds = DataSet();
    ds.First();
    const int caixa = int(I(L("CodigoCaixaConta")));
    ExigirConvenio(caixa, L("NUMEROCONVENIO"), Zrconsts::KalvoSRemessaConvenio);
    const QString banco = QString::number(I(L("CodigoBanco")));
    const QString inscr = Digitos(S(L("InscrFederal")));
    const QString carteira = a.Carteira.trimmed().isEmpty() ? L("0") : a.Carteira.trimmed();
    const QString emissao = a.EmissaoBoleto.trimmed();
    const bool negativar = Layout() == 29 && FFormaNegativacao == 2;
    const QString protesto = negativar ? L("8") : (Layout() == 29 ? a.Protesto.trimmed() : L("1"));
    const QString p = a.Protesto.trimmed();
    const QString diasProtesto = negativar                    ? QString::number(FNumeroDiasNegativacaoAutomatica)
                                 : p == L("1") || p == L("2") ? Digitos(a.ProtestoDias)
                                                              : L("0");
    bool juroNumero = false;
    const int juroCodigo = a.Juro.trimmed().toInt(&juroNumero);
    if (!juroNumero)
        throw EnException(L("O tipo de juro deve ser um número (recebido \"%1\").").arg(a.Juro));
    const QDateTime agora = QDateTime::currentDateTime();
    auto conta = [&](TnRegistroFixo &r, int inicio) {
        r.Numero(inicio, inicio + 4, I(L("NumeroAgencia")), L("Agência"));
        r.Numero(inicio + 5, inicio + 5, Digitos(S(L("DigitoAgencia")).trimmed().left(1)), L("Dígito da agência"));
        r.Numero(inicio + 6, inicio + 17, I(L("NumeroConta")), L("Conta"));
        r.Numero(inicio + 18, inicio + 18, Digitos(S(L("DigitoConta")).trimmed()), L("Dígito da conta"));
    };
    const int numero = ReservarNumeroArquivo(caixa);

    QStringList linhas;
    {
        TnRegistroFixo r(240, L("header do arquivo"));
        KalvoCnab240::InicioHeaderArquivo(r, banco, I(L("TipoInscr")), inscr);
        r.Brancos(33, 52);
        conta(r, 53);
        r.Fixo(72, 72, L("0")).Alfa(73, 102, Simples(S(L("NomeEscrit"))), L("Empresa"));
        r.Alfa(103, 132, L("SICOOB"), L("Banco")).Brancos(133, 142).Fixo(143, 143, L("1"));
        r.Data(144, 151, agora.date(), L("ddMMyyyy"), L("Data de geração"))
            .Fixo(152, 157, agora.time().toString(L("hhmmss")));
        r.Fixo(158, 163, L("000001")).Fixo(164, 166, L("081")).Fixo(167, 171, L("00000")).Brancos(172, 240);
        linhas << r.Texto();
    }
    {
        TnRegistroFixo r(240, L("header do lote"));
        KalvoCnab240::InicioHeaderLote(r, banco, L("01  040"), I(L("TipoInscr")), inscr);
        r.Brancos(34, 53);
        conta(r, 54);
        r.Brancos(73, 73).Alfa(74, 103, Simples(S(L("NomeEscrit"))), L("Empresa")).Brancos(104, 183);
        r.Numero(184, 191, numero, L("Número do arquivo"));
        r.Data(192, 199, agora.date(), L("ddMMyyyy"), L("Data de gravação")).Zeros(200, 207).Brancos(208, 240);
        linhas << r.Texto();
    }

    int sequencia = 1;
    int titulos = 0;
    Decimal total;
    auto inicio = [&](TnRegistroFixo &r, const char *segmento) {
        KalvoCnab240::InicioSegmento(r, banco, sequencia++, segmento);
    };
    for (; !ds.Eof(); ds.Next()) {
        const Decimal valor = D(L("ValorCR"));
        const QDate vcto = Dt(L("DataVctoCR"));
        const QString dcto = S(L("NumeroDctoCR"));
        const QDate inicioEncargos = vcto.addDays(FDiaCobrancaMulta);
        {
            TnRegistroFixo r(240, L("segmento P"));
            inicio(r, "P");
            conta(r, 18);
            r.Brancos(37, 37);
            if (emissao == L("2"))
                r.Alfa(38, 57,
                       Ncobranca::ForcarTamanhoInt(Digitos(S(L("NossoNumero"))), 10) + L("01") +
                           Ncobranca::ForcarTamanhoInt(a.TipoCobranca.trimmed(), 2) + L("4"),
                       L("Nosso número"));
            else
                r.Brancos(38, 57);
            r.Numero(58, 58, carteira, L("Carteira")).Fixo(59, 59, L("0")).Brancos(60, 60);
            r.Fixo(61, 62, emissao == L("3") ? L("11") : L("22"));
            r.Alfa(63, 77, dcto, L("Número do documento")).Data(78, 85, vcto, L("ddMMyyyy"), L("Vencimento"));
            r.Valor(86, 100, valor, L("Valor do título")).Fixo(101, 105, L("00000")).Brancos(106, 106);
            r.Numero(107, 108, Digitos(a.EspecieTitulo), L("Espécie do título")).Fixo(109, 109, L("N"));
            r.Data(110, 117, Dt(L("DataEmissaoCR")), L("ddMMyyyy"), L("Emissão"));
            if (juroCodigo == 1 || juroCodigo == 2)
                r.Fixo(118, 118, QString::number(juroCodigo))
                    .Data(119, 126, inicioEncargos, L("ddMMyyyy"), L("Data dos juros"))
                    .Valor(127, 141, JuroTitulo(a.Juro), L("Juros"));
            else
                r.Fixo(118, 118, L("0")).Zeros(119, 126).Zeros(127, 141);
            r.Fixo(142, 142, L("0")).Zeros(143, 150).Zeros(151, 195);
            r.Alfa(196, 220, dcto, L("Uso da empresa")).Alfa(221, 221, protesto, L("Código de protesto"));
            r.Numero(222, 223, diasProtesto, L("Dias de protesto")).Fixo(224, 224, L("0")).Brancos(225, 227);
            r.Fixo(228, 229, L("09")).Zeros(230, 239).Brancos(240, 240);
            linhas << r.Texto();
        }
        {
            const QString cep = Digitos(S(L("CEPEnderCliente")));
            TnRegistroFixo r(240, L("segmento Q"));
            inicio(r, "Q");
            r.Numero(18, 18, I(L("TipoInscrCli")), L("Tipo de inscrição do pagador"));
            r.Numero(19, 33, Digitos(S(L("InscrFederalCli"))), L("CNPJ/CPF do pagador"));
            r.Alfa(34, 73, KalvoCnab240::TextoLimpo(S(L("RazaoSocialCliente")), 40), L("Pagador"));
            r.Alfa(74, 113, KalvoCnab240::TextoLimpo(EnderecoPagador(), 40), L("Endereço"));
            r.Alfa(114, 128, KalvoCnab240::TextoLimpo(S(L("BairroEnderCliente")), 15), L("Bairro"));
            r.Numero(129, 136, cep, L("CEP"));
            r.Alfa(137, 151, KalvoCnab240::TextoLimpo(S(L("NomeMunic")), 15), L("Cidade"));
            r.Alfa(152, 153, S(L("SiglaEstado")), L("UF")).Fixo(154, 154, L("0")).Zeros(155, 169).Brancos(170, 209);
            r.Fixo(210, 212, L("000")).Brancos(213, 240);
            linhas << r.Texto();
        }
        {
            const QString multa = a.Multa.trimmed();
            const Decimal valorMulta =
                multa == L("0") || multa == L("1") || multa == L("2") ? MultaTitulo(multa) : Decimal();
            TnRegistroFixo r(240, L("segmento R"));
            inicio(r, "R");
            r.Zeros(18, 65).Alfa(66, 66, multa, L("Código da multa"));
            r.Data(67, 74, multa == L("0") ? QDate() : inicioEncargos, L("ddMMyyyy"), L("Data da multa"));
            r.Valor(75, 89, valorMulta, L("Multa")).Brancos(90, 199).Zeros(200, 215).Brancos(216, 216);
            r.Zeros(217, 228).Brancos(229, 230).Fixo(231, 231, L("0")).Brancos(232, 240);
            linhas << r.Texto();
        }
        {
            TnRegistroFixo r(240, L("segmento S"));
            inicio(r, "S");
            r.Fixo(18, 18, L("3")).Brancos(19, 240);
            linhas << r.Texto();
        }
        ++titulos;
        total += valor;
    }
    const int segmentos = sequencia - 1;
    {
        TnRegistroFixo r(240, L("trailer do lote"));
        r.Numero(1, 3, banco, L("Banco")).Fixo(4, 7, L("0001")).Fixo(8, 8, L("5")).Brancos(9, 17);
        r.Numero(18, 23, segmentos + 2, L("Registros do lote")).Numero(24, 29, titulos, L("Quantidade de títulos"));
        r.Valor(30, 46, total, L("Valor dos títulos")).Zeros(47, 115).Brancos(116, 240);
        linhas << r.Texto();
    }
    linhas << KalvoCnab240::TrailerArquivo(banco, segmentos + 4, L("000000"));
    EscreverArquivo(a.CaminhoArquivo, 240, linhas, false);
}

void TKalvoRemDestBANCOOB240::LerPagamentos(const QList<Ncobranca::TnLinhaArquivo> &linhas,
                                            QList<TnPagamentoRetorno> &pagamentos, QStringList &erros)
{
    KalvoCnab240::ConferirHeader(linhas, L("756"));
    // The lines carry no account of their own: the file header's agency and account hold for every title.
    TnLeitor h{linhas.first(), erros};
    const qint64 agencia = h.Numero(53, 57, L("Agência")).value_or(0);
    const qint64 conta = h.Numero(59, 70, L("Conta")).value_or(0);
    if (!h.ok)
        throw EnException(L("Arquivo Inválido!"));
    LerSegmentosTU(linhas, erros, [&](TnLeitor &t, TnLeitor &u) {
        TnPagamentoRetorno p;
        p.Linha = u.linha.Numero;
        p.Banco = 756;
        p.Agencia = agencia;
        p.Conta = conta;
        p.DigitoAgencia = h.Texto(58, 58).trimmed();
        p.DigitoConta = h.Texto(71, 71).trimmed();
        p.NossoNumeroTexto = t.Texto(38, 57).trimmed();
        p.Documento = t.Texto(59, 73).trimmed();
        if (p.Documento.isEmpty())
            t.Erro(L("o número do documento (posições 59 a 73) está em branco."));
        p.Tarifa = t.Valor(199, 213, L("Tarifa"));
        p.Data = u.Data(138, 145, L("Data da ocorrência"));
        p.Desconto = u.Valor(33, 47, L("Desconto"));
        p.TemDesconto = !p.Desconto.IsZero();
        p.Juro = u.Valor(18, 32, L("Juros"));
        p.Pago = u.Valor(78, 92, L("Valor pago"));
        if (t.ok && u.ok)
            pagamentos << p;
    });
}
